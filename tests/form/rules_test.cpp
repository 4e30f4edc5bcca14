// The window's rules that every front end applies: pure functions, checked on
// each system.

#include "form/rules.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/errors.h"

namespace {

std::exception_ptr Thrown(auto&& raise) {
  try {
    raise();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

TEST(ExceptionDisplayText, ShowsTheMessageByTheDisplaysRuleAndNamesAnUnknownError) {
  const struct {
    const char* behaviour;
    std::exception_ptr error;
    std::string text;
  } cases[] = {
      {"platform error gets a full stop", Thrown([] { throw platform::EFOpenError("x.cfg"); }),
       "ファイル x.cfg は開けません."},
      {"library error gets a full stop", Thrown([] { throw std::runtime_error("out of room"); }), "out of room."},
      {"a closing full stop is not doubled", Thrown([] { throw std::runtime_error("done."); }), "done."},
      {"an empty message stays empty", Thrown([] { throw std::runtime_error(""); }), ""},
      {"no std::exception at all", Thrown([] { throw 42; }), "unknown error."},
  };
  for (const auto& c : cases) EXPECT_EQ(form::ExceptionDisplayText(c.error), c.text) << c.behaviour;
}

TEST(HintUnder, TakesTheFirstHintUpThroughTheParents) {
  const struct {
    const char* component;
    const char* hint;
  } cases[] = {
      {"nameEdit", "プレイヤーの名前(全角12/半角24文字まで)"},
      {"nameLabel", ""},
      {"PlayerGroupBox", ""},
      {"raderposRadioGroup", "レーダーを表示する画面上の位置"},
      {"mousesensitivityUpDown", "100"},
      {"HintLabel", ""},
      {"no such component", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(form::HintUnder(design::IndexOf(c.component)), c.hint) << c.component;
}

TEST(EnterKey, OnlyEnterAloneClicksAndTheFocusedButtonIsTheActiveOne) {
  EXPECT_TRUE(form::EnterMayClick(false, false, false));
  EXPECT_FALSE(form::EnterMayClick(true, false, false));
  EXPECT_FALSE(form::EnterMayClick(false, true, false));
  EXPECT_FALSE(form::EnterMayClick(false, false, true));
  EXPECT_EQ(form::ActiveButton(design::kOpenButton), design::kOpenButton);
  EXPECT_EQ(form::ActiveButton(design::kWriteButton), design::kWriteButton);
  EXPECT_EQ(form::ActiveButton("nameEdit"), design::kWriteButton);
  EXPECT_EQ(form::ActiveButton(""), design::kWriteButton);
}

TEST(OpenDialogOrigin, CentredAcrossAndAThirdOfTheFreeHeightAbove) {
  const form::Point origin = form::OpenDialogOrigin({100, 30, 1000, 700}, 400, 100);
  EXPECT_EQ(origin.x, 100 + 300);
  EXPECT_EQ(origin.y, 30 + 200);
  const form::Point larger = form::OpenDialogOrigin({0, 0, 300, 300}, 500, 600);
  EXPECT_EQ(larger.x, -100) << "a dialog wider than the area overhangs both sides alike";
  EXPECT_EQ(larger.y, -100);
}

TEST(Scaled, RoundsToTheNearestPixelAsTheSystemDoes) {
  EXPECT_EQ(form::Scaled(100, 12), 100);
  EXPECT_EQ(form::Scaled(5, 18), 8) << "7.5 rounds up";
  EXPECT_EQ(form::Scaled(7, 15), 9) << "8.75";
  EXPECT_EQ(form::Scaled(7, 13), 8) << "7.58";
}

TEST(RadioItemBounds, ItemsFillTheColumnsTopToBottomThenLeftToRight) {
  const struct {
    const char* behaviour;
    int width, height, count, item, textHeight;
    design::Bounds expected;
  } cases[] = {
      {"first of four", 169, 49, 4, 0, 12, {8, 14, 78, 15}},
      {"second goes below it", 169, 49, 4, 1, 12, {8, 29, 78, 16}},
      {"third starts the second column", 169, 49, 4, 2, 12, {86, 14, 78, 15}},
      {"fourth", 169, 49, 4, 3, 12, {86, 29, 78, 16}},
      {"two items share one row", 169, 33, 2, 1, 12, {86, 14, 78, 15}},
      {"a larger font grows the margins", 338, 98, 4, 3, 24, {173, 59, 157, 31}},
  };
  for (const auto& c : cases) {
    const design::Bounds got = form::RadioItemBounds(c.width, c.height, c.count, c.item, c.textHeight);
    EXPECT_EQ((std::array{got.left, got.top, got.width, got.height}),
              (std::array{c.expected.left, c.expected.top, c.expected.width, c.expected.height}))
        << c.behaviour;
  }
}

TEST(UnattendedLines, NameTheDialogThatCannotBeShown) {
  EXPECT_EQ(form::UnattendedMessageLine("エラー", ".cfgファイル無指定"), "エラー: .cfgファイル無指定\n");
  EXPECT_EQ(form::UnattendedOpenDialogLine("Ferrowick-config", "offscreen"),
            "Ferrowick-config: the open dialog cannot be shown on the offscreen platform; no file is chosen\n");
}

}  // namespace

// The window's rules that every front end applies: pure functions, checked on
// each system.

#include "form/controls.h"
#include "form/hint.h"
#include "form/keys.h"
#include "form/layout.h"
#include "form/messages.h"
#include "form/name_field.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace {

// Runs raise and captures whatever it throws, of any type, as an exception_ptr. If raise returns
// normally, the result is null. Each case below therefore carries a real thrown object, including
// a thrown int.
std::exception_ptr Thrown(auto&& raise) {
  try {
    raise();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

// A full stop is added unless the message is empty or already ends with one. Anything that is not
// a std::exception gives the fixed "unknown error." text.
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
  // A component without a hint of its own takes its parent's hint. Labels, the group box and
  // HintLabel end with an empty hint, and so does a name no component has.
  for (const auto& c : cases) EXPECT_EQ(form::HintUnder(design::IndexOf(c.component)), c.hint) << c.component;
}

TEST(EnterKey, OnlyEnterAloneClicks) {
  // Enter clicks only when all three flags are false. Any single one set forbids the click.
  EXPECT_TRUE(form::EnterMayClick(false, false, false));
  EXPECT_FALSE(form::EnterMayClick(true, false, false));
  EXPECT_FALSE(form::EnterMayClick(false, true, false));
  EXPECT_FALSE(form::EnterMayClick(false, false, true));
}

TEST(OpenDialogOrigin, CentredAcrossAndAThirdOfTheFreeHeightAbove) {
  // Worked example: x = 100 + (1000 - 400) / 2 = 400, and y = 30 + (700 - 100) / 3 = 230. In the
  // second call, both free sizes are negative: (300 - 500) / 2 = -100 and (300 - 600) / 3 = -100.
  const form::Point origin = form::OpenDialogOrigin({100, 30, 1000, 700}, 400, 100);
  EXPECT_EQ(origin.x, 100 + 300);
  EXPECT_EQ(origin.y, 30 + 200);
  const form::Point larger = form::OpenDialogOrigin({0, 0, 300, 300}, 500, 600);
  EXPECT_EQ(larger.x, -100) << "a dialog wider than the area overhangs both sides alike";
  EXPECT_EQ(larger.y, -100);
}

TEST(MessageDialogOrigin, CentredOnTheWholeScreen) {
  // Worked example: 1280 - 301 = 979, which is odd. The left gap is 489 and the right gap 490. The
  // vertical position is (1024 - 120) / 2 = 452.
  const form::Point origin = form::MessageDialogOrigin({-1280, 0, 1280, 1024}, 301, 120);
  EXPECT_EQ(origin.x, -1280 + 489) << "an odd difference leaves the extra pixel on the right";
  EXPECT_EQ(origin.y, 452);
}

// The name field's rule on what an edit inserts, with a limit of 24 code-page
// bytes (a full-width character takes two, a half-width one).
TEST(LimitNameEdit, InsertionsAreCutToTheRoomLeftOrRefused) {
  // Twelve full-width characters at two bytes each fill exactly 24 bytes.
  const std::u16string full24 = u"\u540D\u540D\u540D\u540D\u540D\u540D\u540D\u540D\u540D\u540D\u540D\u540D";
  const struct {
    const char* behaviour;
    std::u16string previous, proposed;
    std::size_t cursor;
    std::optional<std::u16string> result;
    std::size_t resultCursor;
  } cases[] = {
      {"typing within the limit", u"Taro", u"Taro!", 5, u"Taro!", 5},
      {"typing beyond the limit is refused", full24, full24 + u"a", 13, std::nullopt, 0},
      {"a paste is cut after the last whole character that fits", u"Player",
       u"Player\u3042\u3044\u3046\u3048\u304A\u3042\u3044\u3046\u3048\u304A", 16,
       u"Player\u3042\u3044\u3046\u3048\u304A\u3042\u3044\u3046\u3048", 15},
      {"an insertion in the middle keeps the text after it", u"ab" + std::u16string(20, u'x'),
       u"aXYZb" + std::u16string(20, u'x'), 4, u"aXYb" + std::u16string(20, u'x'), 3},
      {"a full-width character where one byte is left is refused", std::u16string(23, u'a'),
       std::u16string(23, u'a') + u"\u5B57", 24, std::nullopt, 0},
      {"a character without a code-page form is refused", u"ab", u"a\u00E9b", 2, std::nullopt, 0},
      {"so is a run that holds one", u"", u"xy\uD55C", 3, std::nullopt, 0},
      {"a stand-in for a loaded byte cannot be typed", u"", u"\uF7FF", 1, std::nullopt, 0},
      {"deleting from a loaded name beyond the limit", std::u16string(30, u'n'), std::u16string(29, u'n'), 29,
       std::u16string(29, u'n'), 29},
      {"replacing a whole text from outside", u"Old", std::u16string(30, u'z'), 0, std::u16string(24, u'z'), 24},
      // Line breaks and control characters, which the file would take as new lines or worse.
      {"a paste keeps only its first line", u"", u"Taro\nJiro", 9, u"Taro", 4},
      {"CR LF ends the first line too, the text after the caret stays", u"ab", u"aTaro\r\nJirob", 11, u"aTarob", 5},
      {"a lone CR ends the first line", u"", u"Taro\rJiro", 9, u"Taro", 4},
      {"a paste that starts with a line break is refused", u"Player", u"Player\n[sound]\nvolume_bgm=0", 27,
       std::nullopt, 0},
      {"a whole text set from outside keeps its first line", u"Player", u"Player\r\n[sound]\r\nvolume_bgm=0", 0,
       u"Player", 6},
      {"only the first line must have a code-page form", u"", u"Taro\n\uD55C", 6, u"Taro", 4},
      {"a NUL is dropped", u"", std::u16string(u"Ta\0ro", 5), 5, u"Taro", 4},
      {"a tab between two pasted words disappears", u"", u"Taro\tYamada", 11, u"TaroYamada", 10},
      {"a tab alone is refused", u"Taro", u"Ta\tro", 3, std::nullopt, 0},
      {"C0, DEL and C1 controls are dropped", u"", u"A\u0001B\u001FC\u007FD\u0080E\u009FF", 11, u"ABCDEF", 6},
      {"a dropped control character takes no room", std::u16string(23, u'a'), std::u16string(23, u'a') + u"\tb", 25,
       std::u16string(23, u'a') + u"b", 24},
      {"a loaded control character beside an insertion stays", u"a\tb", u"a\tbc", 4, u"a\tbc", 4},
      {"deleting from a loaded name with a line break", u"ab\ncd", u"ab\nc", 4, u"ab\nc", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    // Worked example from the paste case: "Player" takes 6 bytes, which leaves 18. Nine of the ten
    // full-width characters fit, so the cursor lands at 6 + 9 = 15. In the middle-insertion case,
    // 22 bytes are taken, so only "XY" of "XYZ" fits and the cursor is at 3. A cursor of 0 marks a
    // whole text set from outside.
    const auto edited = form::LimitNameEdit(c.previous, c.proposed, c.cursor, 24);
    EXPECT_EQ(edited.has_value(), c.result.has_value());
    // When either side refuses, only has_value is compared, because there is no text or cursor to
    // check.
    if (!edited || !c.result) continue;
    EXPECT_TRUE(edited->text == *c.result);
    EXPECT_EQ(edited->cursor, c.resultCursor);
    // Both front ends check a result again once the edit shows it: it must pass unchanged.
    const auto again = form::LimitNameEdit(c.previous, edited->text, edited->cursor, 24);
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(again->text == edited->text);
    EXPECT_EQ(again->cursor, edited->cursor);
  }
}

TEST(TextHeightAt, FollowsTheScreensDensityFromTheDesignsAt96) {
  const struct {
    const char* behaviour;
    int pixelsPerInch, expected;
  } cases[] = {
      {"100 %: the design's", 96, 12},
      {"125 %", 120, 15},
      {"150 %", 144, 18},
      {"200 %", 192, 24},
      {"175 %: 21", 168, 21},
      {"12.5 rounds up", 100, 13},
      {"12.375 rounds down", 99, 12},
      {"no density reported", 0, 12},
      {"a nonsense density", -120, 12},
  };
  // Worked examples: the height is 12 * ppi / 96, rounded half up. 100 gives 12.5, which becomes
  // 13; 99 gives 12.375, which becomes 12; 168 gives 21. A zero or negative density keeps the
  // design's 12.
  for (const auto& c : cases) EXPECT_EQ(form::TextHeightAt(c.pixelsPerInch), c.expected) << c.behaviour;
}

TEST(Scaled, RoundsToTheNearestPixelAsTheSystemDoes) {
  // Worked example: a value designed at text height 12 is scaled to height h as v * h / 12,
  // rounded to nearest. 5 * 18 / 12 = 7.5, which becomes 8.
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
  // Items fill column by column. With four items in 169 x 49, the third starts the second column
  // at 86 = 8 + 78. The second row is one pixel taller (16 against 15).
  for (const auto& c : cases) {
    const design::Bounds got = form::RadioItemBounds(c.width, c.height, c.count, c.item, c.textHeight);
    EXPECT_EQ((std::array{got.left, got.top, got.width, got.height}),
              (std::array{c.expected.left, c.expected.top, c.expected.width, c.expected.height}))
        << c.behaviour;
  }
}

// A face whose text at stretch s is ceil(width * s / 100) pixels wide, plus
// extra pixels wherever it is narrowed (hinting may round each glyph up).
form::TextFit Proportional(int width, int room, int stretch, int extraWhenNarrowed = 0) {
  // Worked example: + 99 makes the division round up. Width 33 at stretch 72 gives (2376 + 99) /
  // 100 = 24, which fits a room of 24. At 73 it gives (2409 + 99) / 100 = 25, which does not.
  return {(width * stretch + 99) / 100 + (stretch < 100 ? extraWhenNarrowed : 0), room};
}

// A font narrowed as GDI narrows it: to a whole-pixel average width (6 at
// full width), each step with the width measured for it.
form::TextFit WholePixelSteps(int stretch) {
  // The average width is 6 * stretch / 100, rounded half up, and indexes the measured widths.
  // Stretch 58 gives 3, or 18 pixels, which fits 25. Stretch 59 gives 4, or 26 pixels, which does
  // not. Stretches from 50 to 100 give indexes 3 to 6.
  const int averageWidth = (6 * stretch + 50) / 100;
  const int widths[] = {0, 6, 12, 18, 26, 31, 35};
  return {widths[averageWidth], 25};
}

TEST(NumericStretch, NarrowsOnlyWhatDoesNotFitAndNoFurtherThanItNeeds) {
  const struct {
    const char* behaviour;
    std::function<form::TextFit(int)> measure;
    int expected;
    std::vector<int> measured;  // the stretches tried, in order
  } cases[] = {
      {"fits: the face stays as it is", [](int s) { return Proportional(24, 25, s); }, 100, {100}},
      {"fits to the pixel", [](int s) { return Proportional(25, 25, s); }, 100, {100}},
      {"nothing to show", [](int s) { return Proportional(0, 25, s); }, 100, {100}},
      {"widths in proportion: the widest stretch that fits",
       [](int s) { return Proportional(33, 24, s); },
       72,
       {100, 72, 73, 72}},
      {"narrowed glyphs round up: measured again at the stretch taken",
       [](int s) { return Proportional(33, 24, s, 1); },
       69,
       {100, 72, 69, 70, 69}},
      {"whole-pixel steps: the widest step that fits", WholePixelSteps, 58, {100, 71, 68, 59, 54, 56, 57, 58}},
      {"a width that no stretch changes stops at the narrowest",
       [](int) {
         return form::TextFit{40, 24};
       },
       50,
       {100, 60, 51, 50}},
      {"no room at all: the narrowest", [](int s) { return Proportional(30, 0, s); }, 50, {100, 51, 50}},
  };
  for (const auto& c : cases) {
    std::vector<int> measured;
    // The wrapper records each stretch tried, so the test checks the order of the search as well
    // as the result.
    const int stretch = form::NumericStretch([&](int s) {
      measured.push_back(s);
      return c.measure(s);
    });
    // The search starts at 100 and never goes below 50. In the rounding case, 72 is tried first
    // and gives 24 + 1 = 25, which is too wide. 69 fits and 70 does not, so 69 is taken and
    // measured once more at the end.
    EXPECT_EQ(stretch, c.expected) << c.behaviour;
    EXPECT_EQ(measured, c.measured) << c.behaviour;
  }
}

// A first guess from unrounded widths saves fonts where it is right, and
// changes no result where it is wrong, out of range, or not needed.
TEST(NumericStretch, AFirstGuessIsTriedFirstAndNeverChangesTheResult) {
  const auto proportional = [](int s) { return Proportional(33, 24, s); };
  const struct {
    const char* behaviour;
    int firstGuess;
    std::vector<int> measured;
  } cases[] = {
      {"right: the guess and the stretch above it", 72, {100, 72, 73, 72}},
      {"too narrow: searched upwards as before", 60, {100, 60, 61, 70, 71, 85, 78, 74, 72, 73, 72}},
      {"too wide: searched downwards as before", 90, {100, 90, 72, 73, 72}},
      {"out of range: taken as the nearest stretch there is", 150, {100, 99, 72, 73, 72}},
  };
  for (const auto& c : cases) {
    std::vector<int> measured;
    const int stretch = form::NumericStretch(
        [&](int s) {
          measured.push_back(s);
          return proportional(s);
        },
        c.firstGuess);
    // Every guess leads to the same 72. A guess of 150 is clamped to 99, below the 100 that has
    // already been measured.
    EXPECT_EQ(stretch, 72) << c.behaviour;
    EXPECT_EQ(measured, c.measured) << c.behaviour;
  }
  std::vector<int> measured;
  // 100 fits at once, so the guess of 60 is never measured.
  EXPECT_EQ(form::NumericStretch(
                [&](int s) {
                  measured.push_back(s);
                  return Proportional(24, 25, s);
                },
                60),
            100)
      << "a value that fits is never narrowed";
  EXPECT_EQ(measured, std::vector<int>{100});
}

TEST(UnattendedLines, NameTheDialogThatCannotBeShown) {
  // The message line has no program prefix: it is the title, ": " and the text. The open-dialog
  // line starts with the given program title and names the platform.
  EXPECT_EQ(form::UnattendedMessageLine("エラー", ".cfgファイル無指定"), "エラー: .cfgファイル無指定\n");
  EXPECT_EQ(form::UnattendedOpenDialogLine("Ferrowick-config", "offscreen"),
            "Ferrowick-config: the open dialog cannot be shown on the offscreen platform; no file is chosen\n");
}

}  // namespace

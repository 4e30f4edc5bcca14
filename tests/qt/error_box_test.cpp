/*
 * Tests the error box text, the image offset it reports as a position, the Qt message box built
 * for it, and RunStep, which runs one start-up step and reports whatever escapes it. The RunStep
 * cases use steps that throw a file error, standard exceptions and a plain int. They check that
 * the callback's text and the stderr output both equal ErrorBoxText built from the exception's
 * class name, the executable's file name, the step's image offset and the message.
 */
#include "qt/error_box.h"

#include <functional>
#include <new>
#include <string>
#include <system_error>

#include <QGuiApplication>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "startup/editor_state_file.h"
#include "startup/error_box_text.h"
#include "startup/startup_steps.h"
#include "platform/errors.h"
#include "platform/process.h"

namespace {

// The position is printed as eight upper-case hex digits (0x1A2B gives 00001A2B), a "." is added
// after the message, and both lines end in CRLF.
TEST(ErrorBoxText, NamesTypeModulePositionAndMessageWithAddedDot) {
  EXPECT_EQ(app::ErrorBoxText("EFCreateError", "ferrowick-config", 0x1A2B,
                              "ファイル /opt/ferrowick-config.ini を作成できません"),
            "EFCreateError がモジュール ferrowick-config の 00001A2B で発生しました。\r\n"
            "ファイル /opt/ferrowick-config.ini を作成できません.\r\n");
}

struct BoxTextCase {
  const char* behaviour;
  std::uint32_t position;
  std::string message;
  // ErrorBoxTextTest prepends this fixed prefix to expectedTail.
  std::string expectedTail;  // what follows "<type> がモジュール m の "
};

class ErrorBoxTextTest : public ::testing::TestWithParam<BoxTextCase> {};

TEST_P(ErrorBoxTextTest, FormatsPositionAndEndsMessageWithOneDot) {
  const auto& row = GetParam();
  EXPECT_EQ(app::ErrorBoxText("E", "m", row.position, row.message), "E がモジュール m の " + row.expectedTail);
}

// A dot is added only when the message does not already end in an ASCII ".". An empty message
// stays empty, and an ideographic full stop does not count as one.
INSTANTIATE_TEST_SUITE_P(
    Rows, ErrorBoxTextTest,
    ::testing::Values(BoxTextCase{"dot_not_doubled", 0, "ends here.", "00000000 で発生しました。\r\nends here.\r\n"},
                      BoxTextCase{"empty_message_gets_no_dot", 0, "", "00000000 で発生しました。\r\n\r\n"},
                      BoxTextCase{"full_stop_ideograph_still_gets_dot", 0, "終わり。",
                                  "00000000 で発生しました。\r\n終わり。.\r\n"},
                      BoxTextCase{"inner_dot_does_not_count", 0, "a.b", "00000000 で発生しました。\r\na.b.\r\n"},
                      BoxTextCase{"position_upper_case", 0xabcdef, "x", "00ABCDEF で発生しました。\r\nx.\r\n"},
                      BoxTextCase{"position_full_width", 0xFFFFFFFF, "x", "FFFFFFFF で発生しました。\r\nx.\r\n"}),
    [](const auto& info) { return std::string(info.param.behaviour); });

TEST(ImageOffset, IdentifiesEachStepStablyAndRelativeToItsImage) {
  // The function addresses serve only as two distinct code locations.
  const auto* load = reinterpret_cast<const void*>(&app::ReadEditorState);
  const auto* save = reinterpret_cast<const void*>(&app::WriteEditorState);

  // The same address must always give the same offset.
  EXPECT_EQ(platform::ImageOffset(load), platform::ImageOffset(load));
  // Different code must give different offsets.
  EXPECT_NE(platform::ImageOffset(load), platform::ImageOffset(save));
  // Relative to the image: the same distance apart as the code itself.
  EXPECT_EQ(
      platform::ImageOffset(save) - platform::ImageOffset(load),
      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(save) - reinterpret_cast<std::uintptr_t>(load)));
}

// The box has no parent widget and is application-modal, so it blocks the whole application.
TEST(MakeErrorBox, ModalStopBoxWithoutOwnerAndOneOkButton) {
  const std::string text = "EFOpenError がモジュール m の 00001234 で発生しました。\r\nx.\r\n";

  const auto box = qt::MakeErrorBox(text);

  EXPECT_EQ(box->windowTitle(), QString::fromUtf8("アプリケーション エラー"));
  EXPECT_EQ(box->text().toStdString(), text);
  EXPECT_EQ(box->icon(), QMessageBox::Critical);
  EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
  EXPECT_EQ(box->parentWidget(), nullptr);
  EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
}

struct EscapingError {
  const char* behaviour;
  std::function<void()> step;
  std::string className;
  std::string message;
};

class RunStepTest : public ::testing::TestWithParam<EscapingError> {};

// Whatever escapes a step reaches Qt's box and stderr, and the run ends;
// nothing may abort the program instead. Offscreen, where nobody could
// dismiss it, the box returns at once: the test returning shows it.
TEST_P(RunStepTest, ShowsAnyEscapingErrorAndReportsFailure) {
  // The box returns at once only on the offscreen platform, so the test would otherwise wait for
  // someone to dismiss it.
  ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
  const auto& row = GetParam();
  // This address only supplies the offset in the text; the code that actually runs is row.step.
  const auto* step = reinterpret_cast<const void*>(&app::ReadEditorState);
  std::string shown;

  ::testing::internal::CaptureStderr();
  // The callback both records the text and shows a real box, so showing the box must also return.
  const bool completed = app::RunStep(step, row.step, [&](const std::string& text) {
    shown = text;
    qt::ShowErrorBox(text);
  });
  const std::string printed = ::testing::internal::GetCapturedStderr();

  EXPECT_FALSE(completed);
  // A thrown int has no message, so its expected text carries an empty one.
  const std::string expected = app::ErrorBoxText(row.className, platform::FileNameOf(platform::ExecutablePath()),
                                                 platform::ImageOffset(step), row.message);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(printed, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, RunStepTest,
    ::testing::Values(EscapingError{"file_error", [] { throw platform::EFOpenError("/x.ini"); }, "EFOpenError",
                                    "ファイル /x.ini は開けません"},
                      EscapingError{"out_of_memory", [] { throw std::bad_alloc(); }, "std::bad_alloc",
                                    "std::bad_alloc"},
                      EscapingError{"system_error",
                                    [] { throw std::system_error(std::make_error_code(std::errc::io_error), "read"); },
                                    "std::system_error", "read: Input/output error"},
                      EscapingError{"not_an_exception_class", [] { throw 42; }, "int", ""}),
    [](const auto& info) { return std::string(info.param.behaviour); });

TEST(RunStep, ReportsACompletedStepWithoutTheBox) {
  int runs = 0;
  // The box callback fails the test if it is called, so a completed step must not reach it.
  EXPECT_TRUE(app::RunStep(
      reinterpret_cast<const void*>(&app::ReadEditorState), [&] { ++runs; },
      [](const std::string& text) { ADD_FAILURE() << "box shown: " << text; }));
  // The step must run exactly once.
  EXPECT_EQ(runs, 1);
}

}  // namespace

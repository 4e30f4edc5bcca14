// Command-line mode from the outside: the real executable started with a
// player name, its exit code and the exact bytes it leaves in both files.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "editor_test.h"

namespace e2e {
namespace {

using namespace std::string_literals;

class CommandLineTest : public EditorTest {
 protected:
  std::string game = Path("game.cfg");
};

struct NameCase {
  const char* behaviour;
  std::vector<std::string> arguments;
  std::string nameLine;  // as the configuration file holds it afterwards
};

class CommandLineNameTest : public CommandLineTest, public ::testing::WithParamInterface<NameCase> {};

// Qt's offscreen platform: command-line mode needs no user, and none is there.
TEST_P(CommandLineNameTest, WritesFirstArgumentIntoRememberedFileAndEnds) {
  WriteFile(game, "[environment]\r\nlights=0\r\n; comment\r\n[player]\r\nname=Old\r\nteam = red\r\n");
  WriteFile(StateFile(), StateFileText(10, 20, game));

  Start({.arguments = GetParam().arguments, .screen = Screen::Offscreen});

  EXPECT_EQ(WaitForExit(), 0) << ErrorOutput();
  EXPECT_EQ(ReadFile(game),
            "[environment]\r\nlights = 0\r\n\r\n[player]\r\n" + GetParam().nameLine + "\r\nteam = red\r\n\r\n");
  EXPECT_EQ(ReadFile(StateFile()), StateFileText(10, 20, game));
}

INSTANTIATE_TEST_SUITE_P(
    Names, CommandLineNameTest,
    ::testing::Values(
        NameCase{"plain_name", {"Taro"}, "name = Taro"},
        NameCase{"second_argument_ignored", {"Taro", "Jiro"}, "name = Taro"},
        NameCase{"quoted_name_keeps_blanks", {"Taro Yamada"}, "name = Taro Yamada"},
        NameCase{"quotes_passed_through_are_dropped", {"\"Taro Yamada\""}, "name = Taro Yamada"},
        NameCase{"empty_argument_is_no_argument", {"", "Taro"}, "name = Taro"},
        NameCase{"blanks_only_name", {" "}, "name =  "}, NameCase{"equals_sign_kept", {"a=b"}, "name = a=b"},
        NameCase{"utf8_written_as_cp932", {"太郎"}, "name = \x91\xbe\x98\x59"},
        NameCase{"longer_than_name_field", {"abcdefghijklmnopqrstuvwxyz0123"}, "name = abcdefghijklmnopqrstuvwxyz0123"},
        // Qt never sees the arguments, so its own options are names too.
        NameCase{"qt_style_option_is_a_name", {"-style", "fusion"}, "name = -style"},
        NameCase{"qt_platform_option_is_a_name", {"-platform", "xcb"}, "name = -platform"},
        NameCase{"character_without_cp932_form_becomes_question_mark", {"a☃b"}, "name = a?b"},
        NameCase{"bytes_that_are_not_utf8_pass_unchanged", {"\xff\x81x"}, "name = \xff\x81x"}),
    [](const auto& info) { return std::string(info.param.behaviour); });

TEST_F(CommandLineTest, MissingRememberedFileIsCreatedWithTheNameOnly) {
  WriteFile(StateFile(), StateFileText(10, 20, game));

  Start({.arguments = {"Taro"}, .screen = Screen::Offscreen});

  EXPECT_EQ(WaitForExit(), 0) << ErrorOutput();
  EXPECT_EQ(ReadFile(game), "[player]\r\nname = Taro\r\n\r\n");
  EXPECT_EQ(ReadFile(StateFile()), StateFileText(10, 20, game));
}

TEST_F(CommandLineTest, FailureWithoutAnyUserEndsWithExitCodeOneInsteadOfWaiting) {
  E2E_REQUIRE_ROOT();
  const auto config = "[player]\r\nname = Old\r\n"s;
  const auto state = StateFileText(10, 20, game);
  WriteFile(game, config, 0444);
  WriteFile(StateFile(), state);
  GiveFoldersToNobody();

  Start({.arguments = {"Taro"}, .screen = Screen::Offscreen, .unprivileged = true});

  EXPECT_EQ(WaitForExit(), 1);
  ExpectErrorBoxText(ErrorOutput(), "EFCreateError", "ファイル " + game + " を作成できません.");
  EXPECT_EQ(ReadFile(game), config);
  EXPECT_EQ(ReadFile(StateFile()), state);
}

// A script's own Xvfb starts afresh whenever its last client leaves. The editor
// must reach it every time rather than lose its connection to that reset.
TEST_F(CommandLineTest, ReachesAServerThatResetsWhenItsLastClientLeaves) {
  const XServer server(XReset::WhenLastClientLeaves);
  WriteFile(StateFile(), StateFileText(10, 20, game));

  // The connection is lost only now and then; a series of runs shows it.
  for (int run = 0; run < 40; ++run) {
    Start({.arguments = {"Taro"}, .screen = Screen::None, .extraEnvironment = {"DISPLAY=" + server.Display()}});
    ASSERT_EQ(WaitForExit(), 0) << "run " << run << ": " << ErrorOutput();
  }
  EXPECT_EQ(ReadFile(game), "[player]\r\nname = Taro\r\n\r\n");
}

// The name is written, then showing the window loads the file, whose
// overflowing real stops the load with the exception display. The termination
// request survives that box's own loop: once the user dismisses it the run
// ends by itself, orderly.
TEST_F(CommandLineTest, OnScreenTheRunEndsByItselfAfterAFailedLoadIsShown) {
  WriteFile(game, "[environment]\r\nmousesensitivity = 1e400\r\n");
  WriteFile(StateFile(), StateFileText(10, 20, game));

  Start({.arguments = {"Taro"}});
  const auto box = X().WaitForWindow(Editor().Pid(), "^ferrowick-config$");
  ASSERT_TRUE(box) << "the failed load is shown; stderr: " << ErrorOutput();
  X().PressKeys(*box, {"Return"});

  EXPECT_EQ(WaitForExit(), 0) << ErrorOutput();
  EXPECT_EQ(ReadFile(game), "[environment]\r\nmousesensitivity = 1e400\r\n\r\n[player]\r\nname = Taro\r\n\r\n");
  EXPECT_EQ(ReadFile(StateFile()), StateFileText(10, 20, game));
}

// Offscreen nobody could dismiss the display of a failed load: the message goes
// to stderr and the run still ends by itself.
TEST_F(CommandLineTest, OffscreenAFailedLoadIsPrintedAndTheRunEndsByItself) {
  WriteFile(game, "[environment]\r\nmousesensitivity = 1e400\r\n");
  WriteFile(StateFile(), StateFileText(10, 20, game));

  Start({.arguments = {"Taro"}, .screen = Screen::Offscreen});

  EXPECT_EQ(WaitForExit(), 0) << ErrorOutput();
  EXPECT_EQ(ErrorOutput(), "ferrowick-config: 浮動小数点数のオーバーフロー.\n");
  EXPECT_EQ(ReadFile(game), "[environment]\r\nmousesensitivity = 1e400\r\n\r\n[player]\r\nname = Taro\r\n\r\n");
  EXPECT_EQ(ReadFile(StateFile()), StateFileText(10, 20, game));
}

// On a screen, the failures raise the program-level error box, which waits for a user; it
// is dismissed the way a user would, with Return on a real X server.
class CommandLineFailureTest : public CommandLineTest {
 protected:
  void DismissErrorBox() {
    const auto box = X().WaitForWindow(Editor().Pid(), kErrorBoxTitle);
    ASSERT_TRUE(box) << ErrorOutput();
    EXPECT_TRUE(X().VisibleWindows(Editor().Pid(), kMainWindowTitle).empty()) << "the main window must never appear";
    X().PressKeys(*box, {"Return"});
  }
};

TEST_F(CommandLineFailureTest, ReadOnlyConfigurationFileEndsWithCreateErrorAndChangesNothing) {
  E2E_REQUIRE_ROOT();
  const auto config = "[player]\r\nname = Old\r\n"s;
  const auto state = StateFileText(10, 20, game);
  WriteFile(game, config, 0444);
  WriteFile(StateFile(), state);
  GiveFoldersToNobody();

  Start({.arguments = {"Taro"}, .unprivileged = true});
  DismissErrorBox();

  EXPECT_EQ(WaitForExit(), 1);
  ExpectErrorBoxText(ErrorOutput(), "EFCreateError", "ファイル " + game + " を作成できません.");
  EXPECT_EQ(ReadFile(game), config);
  EXPECT_EQ(ReadFile(StateFile()), state);
  EXPECT_EQ(Listing(), "ferrowick-config;ferrowick-config.ini;game.cfg;");
}

struct FailedSaveCase {
  const char* behaviour;
  const char* remembered;  // the configuration file, inside the test's folder
  mode_t gameMode;         // of game.cfg, which is there in every case
  bool unprivileged;       // file modes bind uid 65534, not root
  const char* className;
  const char* messageFormat;  // "%s" stands for the remembered file
};

class CommandLineFailedSaveTest : public CommandLineFailureTest,
                                  public ::testing::WithParamInterface<FailedSaveCase> {};

TEST_P(CommandLineFailedSaveTest, EndsWithTheFileErrorAndChangesNothing) {
  const auto& row = GetParam();
  if (row.unprivileged) E2E_REQUIRE_ROOT();
  const auto config = "[player]\r\nname = Old\r\n"s;
  WriteFile(game, config, row.gameMode);
  const std::string remembered = Path(row.remembered);
  const auto state = StateFileText(10, 20, remembered);
  WriteFile(StateFile(), state);
  if (row.unprivileged) GiveFoldersToNobody();

  Start({.arguments = {"Taro"}, .unprivileged = row.unprivileged});
  DismissErrorBox();

  EXPECT_EQ(WaitForExit(), 1);
  std::string message = row.messageFormat;
  message.replace(message.find("%s"), 2, remembered);
  ExpectErrorBoxText(ErrorOutput(), row.className, message);
  chmod(game.c_str(), 0644);
  EXPECT_EQ(ReadFile(game), config);
  EXPECT_EQ(ReadFile(StateFile()), state);
  EXPECT_EQ(Listing(), "ferrowick-config;ferrowick-config.ini;game.cfg;") << "nothing is created";
}

INSTANTIATE_TEST_SUITE_P(Failures, CommandLineFailedSaveTest,
                         ::testing::Values(FailedSaveCase{"unreadable_file", "game.cfg", 0, true, "EFOpenError",
                                                          "ファイル %s は開けません."},
                                           FailedSaveCase{"missing_folder", "gone/game.cfg", 0644, false,
                                                          "EFCreateError", "ファイル %s を作成できません."}),
                         [](const auto& info) { return std::string(info.param.behaviour); });

TEST_F(CommandLineFailureTest, NameWithLineBreakIsRefusedAndNothingIsWritten) {
  const auto config = "[player]\r\nname = Old\r\n"s;
  const auto state = StateFileText(10, 20, game);
  WriteFile(game, config);
  WriteFile(StateFile(), state);

  Start({.arguments = {"Taro\n[environment]"}});
  DismissErrorBox();

  EXPECT_EQ(WaitForExit(), 1);
  ExpectErrorBoxText(ErrorOutput(), "EInvalidPlayerName", "プレイヤー名に改行を含めることはできません.");
  EXPECT_EQ(ReadFile(game), config);
  EXPECT_EQ(ReadFile(StateFile()), state);
}

}  // namespace
}  // namespace e2e

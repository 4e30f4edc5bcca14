// Runs on Qt's offscreen and minimal platforms, where nobody can see or close
// the window: a run that would wait for a user ends by itself, says why in one
// line, exits with 1 and leaves both files as they were.

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "editor_test.h"

namespace e2e {
namespace {

using namespace std::string_literals;

const auto kConfig = "[player]\r\nname = Old\r\n"s;

std::string DialogLine(const std::string& platform) {
  return "ferrowick-config: the open dialog cannot be shown on the " + platform + " platform; no file is chosen\n";
}

std::string NoFileLine(const std::string& platform) {
  return "ferrowick-config: no configuration file is remembered and nobody can choose one on the " + platform +
         " platform; nothing was written\n";
}

struct NoFileCase {
  const char* behaviour;
  std::optional<std::string> state;  // the editor state file; nullopt: none
};

class UnattendedRunTest : public EditorTest, public ::testing::WithParamInterface<NoFileCase> {
 protected:
  std::string game = Path("game.cfg");
};

TEST_P(UnattendedRunTest, NameWithoutRememberedFileEndsWithExitCodeOne) {
  const auto& row = GetParam();
  WriteFile(game, kConfig);
  if (row.state) WriteFile(StateFile(), *row.state);
  const std::string before = Listing();

  Start({.arguments = {"Taro"}, .screen = Screen::Offscreen});

  EXPECT_EQ(WaitForExit(), 1);
  EXPECT_EQ(ErrorOutput(), DialogLine("offscreen") + NoFileLine("offscreen"));
  EXPECT_EQ(ReadFile(game), kConfig);
  EXPECT_EQ(ReadFile(StateFile()), row.state.value_or("<missing>"));
  EXPECT_EQ(Listing(), before) << "nothing is created";
}

INSTANTIATE_TEST_SUITE_P(
    States, UnattendedRunTest,
    ::testing::Values(NoFileCase{"no_state_file", std::nullopt},
                      NoFileCase{"garbage_state_file", "\x01\xff\xfe\r\n==]]\r\n[Settings\r\nFilename\r\n"s},
                      NoFileCase{"no_filename_value", "[MainForm]\r\nLeft=5\r\nTop=6\r\n[Settings]\r\n"s},
                      NoFileCase{"empty_filename_value",
                                 "[MainForm]\r\nLeft=10\r\nTop=20\r\n\r\n[Settings]\r\nFilename=\r\n\r\n"s}),
    [](const auto& info) { return std::string(info.param.behaviour); });

class UnattendedWindowTest : public EditorTest {
 protected:
  std::string game = Path("game.cfg");
};

// The remembered file loads, but without a name there is nothing to do and
// nobody to close the window.
TEST_F(UnattendedWindowTest, NoNameEndsWithExitCodeOne) {
  WriteFile(game, kConfig);
  const auto state = StateFileText(10, 20, game);
  WriteFile(StateFile(), state);

  Start({.screen = Screen::Offscreen});

  EXPECT_EQ(WaitForExit(), 1);
  EXPECT_EQ(ErrorOutput(),
            "ferrowick-config: no player name was given and nobody can use the window on the offscreen "
            "platform; nothing was written\n");
  EXPECT_EQ(ReadFile(game), kConfig);
  EXPECT_EQ(ReadFile(StateFile()), state);
}

// A copy without its window program still says what went wrong, and touches
// nothing.
TEST_F(UnattendedWindowTest, AMissingWindowProgramIsOneLineAndExitCodeOne) {
  WriteFile(game, kConfig);
  const auto state = StateFileText(10, 20, game);
  WriteFile(StateFile(), state);
  std::filesystem::remove(Path("ferrowick-config-window"));

  Start({.screen = Screen::Offscreen});

  EXPECT_EQ(WaitForExit(), 1);
  const std::string said = ErrorOutput();
  EXPECT_TRUE(said.starts_with("ferrowick-config: the window cannot be shown: ")) << said;
  EXPECT_NE(said.find("ferrowick-config-window"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(ReadFile(StateFile()), state);
  EXPECT_EQ(ReadFile(game), kConfig);
}

TEST_F(UnattendedWindowTest, TheMinimalPlatformIsTreatedAlike) {
  WriteFile(game, kConfig);

  Start({.arguments = {"Taro"}, .screen = Screen::None, .extraEnvironment = {"QT_QPA_PLATFORM=minimal"}});

  EXPECT_EQ(WaitForExit(), 1);
  EXPECT_EQ(ErrorOutput(), DialogLine("minimal") + NoFileLine("minimal"));
  EXPECT_EQ(ReadFile(game), kConfig);
  EXPECT_EQ(Listing(), "ferrowick-config;game.cfg;");
}

}  // namespace
}  // namespace e2e

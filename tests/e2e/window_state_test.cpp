// The window's position and the configuration file path kept between runs,
// and the program-level error box around the editor state file, on a real X
// server without window manager.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "editor_test.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// Fixture for the window-state tests, and the base of RememberedPlaceTest below. Its helpers build
// on EditorTest: files are created through Path and WriteFile, and windows are looked up by the
// editor's process id and a title.
class WindowStateTest : public EditorTest {
 protected:
  // A configuration file the editor can load, so no open dialog comes up.
  std::string GameFile() {
    // The file is written again on each call, so it always holds a player section with CRLF line
    // ends, even if an earlier step left other contents there.
    const std::string file = Path("game.cfg");
    WriteFile(file, "[player]\r\nname = Taro\r\n");
    return file;
  }

  WindowId MainWindow() {
    // WaitForWindow gives an optional id. An empty result becomes 0 after a non-fatal failure that
    // carries the editor's stderr. ADD_FAILURE does not stop the test, so every caller checks for
    // 0 itself.
    const auto window = X().WaitForWindow(Editor().Pid(), kMainWindowTitle);
    if (!window) ADD_FAILURE() << "the main window did not appear; stderr: " << ErrorOutput();
    return window.value_or(0);
  }

  // The main window stands exactly at x, y; closing it ends the run normally.
  void ExpectMainWindowAtThenClose(int x, int y) {
    const WindowId window = MainWindow();
    // An ASSERT inside a void helper returns only from this helper. The calling test goes on and
    // reports its own later expectations.
    ASSERT_NE(window, 0u);
    const auto geometry = X().Geometry(window);
    EXPECT_EQ(geometry.x, x);
    EXPECT_EQ(geometry.y, y);
    // The callers compare the state file only after this returns. By then the editor has been
    // closed and has exited with 0, so whatever it writes at exit is already on disk.
    X().Close(window);
    EXPECT_EQ(WaitForExit(), 0) << ErrorOutput();
  }

  mode_t Mode(const std::string& file) {
    // The struct is zero-initialised, so if stat fails the function returns 0. The mask keeps the
    // permission and special bits and drops the file-type bits, so a read-only regular file gives
    // 0444.
    struct stat info {};
    stat(file.c_str(), &info);
    return info.st_mode & 07777;
  }
};

TEST_F(WindowStateTest, WithoutStateFileOpenDialogComesFirstThenWindowAtDefaultPosition) {
  Start({});

  // No state file exists here, so the first window the editor shows must come before the main
  // window. The check that follows proves that order.
  const auto dialog = X().WaitForWindow(Editor().Pid(), ".");
  ASSERT_TRUE(dialog) << ErrorOutput();
  EXPECT_TRUE(X().VisibleWindows(Editor().Pid(), kMainWindowTitle).empty())
      << "the main window shows only after the open dialog";
  // Escape cancels the dialog, so no file is chosen. The main window then stands at the default
  // 100,100, and the state file records that place with an empty file name.
  X().PressKeys(*dialog, {"Escape"});

  ExpectMainWindowAtThenClose(100, 100);
  EXPECT_EQ(ReadFile(StateFile()), StateFileText(100, 100, ""));
}

struct PlaceCase {
  // left and top are written to the state file. expectedLeft and expectedTop are where the window
  // must stand, and also what the state file must hold after a normal close.
  const char* behaviour;
  int left, top, expectedLeft, expectedTop;
};

// Adds only the PlaceCase parameter. The fixture helpers come from WindowStateTest.
class RememberedPlaceTest : public WindowStateTest, public ::testing::WithParamInterface<PlaceCase> {};

// On the 1280 x 1024 screen: a place where some of the title bar shows is kept
// exactly; one where none does comes back onto the screen the shortest way.
TEST_P(RememberedPlaceTest, KeptWhenTheTitleBarCanBeReachedElseBroughtBack) {
  const PlaceCase& c = GetParam();
  const std::string game = GameFile();
  // The remembered file comes from GameFile, so the editor loads it and no open dialog comes up
  // before the main window.
  WriteFile(StateFile(), StateFileText(c.left, c.top, game));
  Start({});
  ExpectMainWindowAtThenClose(c.expectedLeft, c.expectedTop);
  EXPECT_EQ(ReadFile(StateFile()), StateFileText(c.expectedLeft, c.expectedTop, game));
}

// Worked numbers on the 1280 x 1024 screen. A left of 3000 comes back to 1280 - 584 = 696, which
// puts the right edge of a 584-pixel-wide window at the screen edge. A top of 5000 becomes 1024 -
// 342 = 682. A left of -3000 becomes 0. In each case the other coordinate is kept.
INSTANTIATE_TEST_SUITE_P(Places, RememberedPlaceTest,
                         ::testing::Values(PlaceCase{"mostly_below_the_screen_the_title_bar_on_it", -20, 1000, -20,
                                                     1000},
                                           PlaceCase{"mostly_left_of_the_screen", -500, 1000, -500, 1000},
                                           PlaceCase{"right_of_the_screen", 3000, 100, 1280 - 584, 100},
                                           PlaceCase{"left_of_the_screen", -3000, 200, 0, 200},
                                           PlaceCase{"below_the_screen", 100, 5000, 100, 1024 - 342}),
                         [](const auto& info) { return std::string(info.param.behaviour); });

TEST_F(WindowStateTest, MovedWindowOpensWhereItWasLeft) {
  const std::string game = GameFile();
  WriteFile(StateFile(), StateFileText(100, 100, game));
  Start({});
  // Two runs check that saving and loading agree. This first run moves the window and closes it;
  // the second run starts from the file just written.
  WindowId window = MainWindow();
  ASSERT_NE(window, 0u);
  X().Move(window, 300, 250);
  X().Close(window);
  ASSERT_EQ(WaitForExit(), 0) << ErrorOutput();
  EXPECT_EQ(ReadFile(StateFile()), StateFileText(300, 250, game));

  // The second run reads the state file the first run wrote, so the window must open at 300,250.
  Start({});
  ExpectMainWindowAtThenClose(300, 250);
}

TEST_F(WindowStateTest, UnreadableStateFileStopsStartupWithErrorBox) {
  E2E_REQUIRE_ROOT();
  const std::string state = StateFileText(10, 20, GameFile());
  WriteFile(StateFile(), state);
  // The file is written while the test runs as root. With mode 0 and the editor started
  // unprivileged, the editor cannot open it.
  GiveFoldersToNobody();
  chmod(StateFile().c_str(), 0);
  Start({.unprivileged = true});

  const auto box = X().WaitForWindow(Editor().Pid(), kErrorBoxTitle);
  ASSERT_TRUE(box) << ErrorOutput();
  // The error box comes instead of the main window, so startup stops before any window is placed.
  EXPECT_TRUE(X().VisibleWindows(Editor().Pid(), kMainWindowTitle).empty());
  X().PressKeys(*box, {"Return"});

  EXPECT_EQ(WaitForExit(), 1);
  ExpectErrorBoxText(ErrorOutput(), "EFOpenError", "ファイル " + StateFile() + " は開けません.");
  // The mode is restored before the read-back, so the test can show that the editor left the
  // contents untouched.
  chmod(StateFile().c_str(), 0644);
  EXPECT_EQ(ReadFile(StateFile()), state);
}

TEST_F(WindowStateTest, StateFileNotWritableAtExitShowsCreateErrorAndKeepsOldFile) {
  E2E_REQUIRE_ROOT();
  // A foreign key shows the file was not rewritten at all.
  const std::string state = StateFileText(40, 60, GameFile()) + "Extra=kept\r\n";
  WriteFile(StateFile(), state, 0444);
  GiveFoldersToNobody();
  Start({.unprivileged = true});

  const WindowId window = MainWindow();
  ASSERT_NE(window, 0u);
  // Moving the window gives the editor a new place to save. The error box therefore comes from the
  // attempt to write at close.
  X().Move(window, 200, 210);
  X().Close(window);
  const auto box = X().WaitForWindow(Editor().Pid(), kErrorBoxTitle);
  ASSERT_TRUE(box) << ErrorOutput();
  X().PressKeys(*box, {"Return"});

  EXPECT_EQ(WaitForExit(), 1);
  ExpectErrorBoxText(ErrorOutput(), "EFCreateError", "ファイル " + StateFile() + " を作成できません.");
  EXPECT_EQ(ReadFile(StateFile()), state);
  // Mode and listing together show that the read-only file was neither replaced nor renamed over,
  // and that nothing was left beside it.
  EXPECT_EQ(Mode(StateFile()), 0444u);
  EXPECT_EQ(Listing(), "ferrowick-config;ferrowick-config.ini;game.cfg;") << "no temporary file left";
}

// A Wayland session that asks every Qt program for Wayland: the editor still
// takes X (XWayland), the only way its window can be placed.
TEST_F(WindowStateTest, WaylandSessionAskingQtForWaylandStillPlacesTheWindowThroughX) {
  const std::string game = GameFile();
  WriteFile(StateFile(), StateFileText(-20, 1000, game));
  Start({.extraEnvironment = {"WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=wayland", "QT_QPA_PLATFORM=wayland"}});

  // This uses the first place case's position, which stays exactly as given when the window is
  // placed through X.
  ExpectMainWindowAtThenClose(-20, 1000);
}

struct NoDisplayCase {
  const char* behaviour;
  std::vector<std::string> environment;
};

class NoDisplayTest : public EditorTest, public ::testing::WithParamInterface<NoDisplayCase> {};

TEST_P(NoDisplayTest, EndsWithOneLineAndExitCodeOneInsteadOfAborting) {
  // The state file names no configuration file, so nothing but the missing display can end the
  // run.
  WriteFile(StateFile(), StateFileText(10, 20, ""));
  Start({.screen = Screen::None, .extraEnvironment = GetParam().environment});

  EXPECT_EQ(WaitForExit(), 1);
  const std::string printed = ErrorOutput();
  EXPECT_TRUE(printed.starts_with("ferrowick-config: ")) << printed;
  // The only newline must be the last character. An empty output would pass this check alone,
  // because size() - 1 wraps to npos; the starts_with check above rules that case out.
  EXPECT_EQ(printed.find('\n'), printed.size() - 1) << "one line: " << printed;
  EXPECT_EQ(ReadFile(StateFile()), StateFileText(10, 20, ""));
}

// Each case gives the editor a different kind of missing display: no variables at all, a display
// number expected to have no server, and a Wayland socket with no X server behind it.
INSTANTIATE_TEST_SUITE_P(Displays, NoDisplayTest,
                         ::testing::Values(NoDisplayCase{"nothing_set", {}},
                                           NoDisplayCase{"server_not_running", {"DISPLAY=:64999"}},
                                           NoDisplayCase{"wayland_without_xwayland", {"WAYLAND_DISPLAY=wayland-0"}},
                                           NoDisplayCase{"wayland_asked_for_without_xwayland",
                                                         {"WAYLAND_DISPLAY=wayland-0", "QT_QPA_PLATFORM=wayland"}}),
                         [](const auto& info) { return std::string(info.param.behaviour); });

}  // namespace
}  // namespace e2e

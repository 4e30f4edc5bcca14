// The main window driven as a user drives it, on a real X server without
// window manager: keys, the pointer and the close box, then the files and the
// exit code the editor leaves behind. Without a window manager a window has no
// frame, so its position is its client area's origin and the design
// coordinates of the controls can be pointed at directly.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/design_full_save.h"
#include "editor_test.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kBaseCaption = "Ferrowick Config Editor";
constexpr const char* kMessageTitle = "^エラー$";
// The exception display carries the application title: the executable's name.
constexpr const char* kExceptionTitle = "^ferrowick-config$";
constexpr auto kPatience = 15s;

struct Point {
  int x;
  int y;
};

// Client coordinates: the group box's place plus the control's, at the
// control's middle.
constexpr Point kNameLabel{8 + 8 + 12, 8 + 20 + 6};
constexpr Point kNameEdit{8 + 40 + 68, 8 + 16 + 10};
constexpr Point kSensitivityArrows{8 + 73 + 7, 64 + 16 + 10};
constexpr Point kReverseCheckBox{8 + 8 + 40, 64 + 40 + 8};
constexpr Point kSetFileButton{8 + 52, 224 + 12};
constexpr Point kWriteButton{8 + 52, 256 + 12};

// The description group: its frame, caption and the description line.
constexpr const char* kHintGroupArea = "569x41+8+288";

// What a full save writes into an empty file, in table order, when the window
// holds the design values but Taro as the name and volume_bgm at 7.
std::string DesignSaveWithTaroAndQuietMusic() {
  using test_support::WithEntry;
  return WithEntry(WithEntry(test_support::DesignFullSave(), "volume_bgm", "7"), "name", "Taro");
}

class MainWindowTest : public EditorTest {
 protected:
  WindowId MainWindow() {
    const auto window = X().WaitForWindow(Editor().Pid(), kMainWindowTitle);
    if (!window) ADD_FAILURE() << "the main window did not appear; stderr: " << ErrorOutput();
    return window.value_or(0);
  }

  static std::string CaptionFor(const std::string& file) { return kBaseCaption + " - "s + file; }

  std::string Title(WindowId window) {
    std::string title = Xdotool({"getwindowname", std::to_string(window)}).output;
    if (!title.empty() && title.back() == '\n') title.pop_back();
    return title;
  }

  // The title once it reads expected, or the last one seen.
  std::string WaitForTitle(WindowId window, const std::string& expected) {
    const auto deadline = Clock::now() + kPatience;
    std::string title = Title(window);
    while (title != expected && Clock::now() < deadline) {
      std::this_thread::sleep_for(50ms);
      title = Title(window);
    }
    return title;
  }

  // True once window is the only mapped window of the editor.
  bool WaitUntilOnly(WindowId window) {
    const auto deadline = Clock::now() + kPatience;
    while (X().VisibleWindows(Editor().Pid(), ".") != std::vector<WindowId>{window}) {
      if (Clock::now() >= deadline) return false;
      std::this_thread::sleep_for(50ms);
    }
    return true;
  }

  // The first mapped window of the editor other than window.
  std::optional<WindowId> WaitForWindowBeside(WindowId window) {
    const auto deadline = Clock::now() + kPatience;
    for (;;) {
      for (const WindowId other : X().VisibleWindows(Editor().Pid(), ".")) {
        if (other != window) return other;
      }
      if (Clock::now() >= deadline) return std::nullopt;
      std::this_thread::sleep_for(50ms);
    }
  }

  void PointAt(WindowId window, Point at) {
    Xdotool({"mousemove", "--sync", "--window", std::to_string(window), std::to_string(at.x), std::to_string(at.y)});
  }

  void PointAtScreen(Point at) { Xdotool({"mousemove", "--sync", std::to_string(at.x), std::to_string(at.y)}); }

  void Click(WindowId window, Point at) {
    PointAt(window, at);
    Xdotool({"click", "1"});
  }

  void Type(WindowId window, const std::string& text) {
    Xdotool({"windowfocus", "--sync", std::to_string(window)});
    Xdotool({"type", "--delay", "20", text});
  }

  // Raw pixels of a part of the window, as the X server shows them.
  std::string Pixels(WindowId window, const std::string& area) {
    return RunCommand({"/usr/bin/import", "-window", std::to_string(window), "-crop", area, "-depth", "8", "rgb:-"},
                      ToolEnvironment())
        .output;
  }

  // The pixels once they are as wanted and two grabs in a row agree (a repaint
  // is over), or the last grab after the patience.
  std::string WaitForPixels(WindowId window, const std::string& area,
                            const std::function<bool(const std::string&)>& wanted) {
    const auto deadline = Clock::now() + kPatience;
    std::string pixels = Pixels(window, area);
    while (Clock::now() < deadline) {
      if (wanted(pixels)) {
        std::this_thread::sleep_for(50ms);
        const std::string again = Pixels(window, area);
        if (again == pixels) return pixels;
        pixels = again;
        continue;
      }
      std::this_thread::sleep_for(50ms);
      pixels = Pixels(window, area);
    }
    return pixels;
  }

  // The file's bytes once they are expected, or the last bytes read.
  std::string WaitForFile(const std::string& file, const std::string& expected) {
    const auto deadline = Clock::now() + kPatience;
    std::string bytes = ReadFile(file);
    while (bytes != expected && Clock::now() < deadline) {
      std::this_thread::sleep_for(50ms);
      bytes = ReadFile(file);
    }
    return bytes;
  }

  // Every file below the test's folder whose name ends in ".cfg".
  std::set<std::string> ConfigurationFiles() {
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(Path(".."))) {
      if (entry.path().extension() == ".cfg") found.insert(entry.path().string());
    }
    return found;
  }

 private:
  std::vector<std::string> ToolEnvironment() {
    return {"PATH=/usr/bin:/bin", "DISPLAY=" + X().Display(), "LANG=C.UTF-8"};
  }

  CommandResult Xdotool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "/usr/bin/xdotool");
    return RunCommand(arguments, ToolEnvironment());
  }
};

TEST_F(MainWindowTest, WithoutAFileWriteShowsTheMessageUntilDismissedAndWritesNothing) {
  std::filesystem::create_directories(Home() / ".wine/drive_c");
  Start({});
  const auto dialog = X().WaitForWindow(Editor().Pid(), ".");
  ASSERT_TRUE(dialog) << ErrorOutput();
  ASSERT_TRUE(X().VisibleWindows(Editor().Pid(), kMainWindowTitle).empty())
      << "the open dialog comes before the main window";
  X().PressKeys(*dialog, {"Escape"});

  const WindowId window = MainWindow();
  ASSERT_NE(window, 0u);
  EXPECT_EQ(Title(window), kBaseCaption) << "no file is named after a cancelled dialog";

  // The message box takes Return and Esc alike.
  for (const char* dismiss : {"Return", "Escape"}) {
    X().PressKeys(window, {"Return"});
    const auto message = X().WaitForWindow(Editor().Pid(), kMessageTitle);
    ASSERT_TRUE(message) << "Return without a file shows the message; stderr: " << ErrorOutput();
    EXPECT_TRUE(X().VisibleWindows(Editor().Pid(), kExceptionTitle).empty());
    X().PressKeys(*message, {dismiss});
    EXPECT_TRUE(WaitUntilOnly(window)) << dismiss << " leaves the message open";
  }
  EXPECT_EQ(Title(window), kBaseCaption);
  X().Close(window);

  EXPECT_EQ(WaitForExit(), 0) << ErrorOutput();
  EXPECT_EQ(ReadFile(StateFile()), StateFileText(100, 100, ""));
  EXPECT_EQ(ConfigurationFiles(), std::set<std::string>{}) << "nothing may be written without a file";
  // Qt's file dialog would remember itself in settings every Qt program shares.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Home())) {
    if (!entry.is_regular_file()) continue;
    EXPECT_TRUE(std::filesystem::relative(entry.path(), Home()).string().starts_with(".config/ferrowick-config/"))
        << entry.path() << " is not the editor's own";
  }
}

TEST_F(MainWindowTest, ReturnWritesTheLoadedValuesBackKeepingEverythingElse) {
  const std::string game = Path("game.cfg");
  // Values apart from the design values, some out of range, a known key
  // missing, foreign keys and sections, comments and loose spacing. The name
  // is "花子" in the configuration code page.
  WriteFile(game,
            "; written by hand\r\n"
            "[window]\r\nwidth=800\r\n  height = 600  \r\n\r\n"
            "[Environment]\r\nLights = 0\r\nshadow = 0\r\nsoftshadow = 1\r\nheadinfo = 0\r\nowninfo = 1\r\n"
            "ballmark = 0\r\nvssmark = 1\r\nraderpos = 1\r\nrader_activity = 0\r\nfog = on\r\n"
            "mousesensitivity = 0.0025\r\nmousevreverse = 1\r\neyeheight = 200.4\r\nbirdeye = 1\r\n"
            "balltype = 1\r\nmiddle2view = 0\r\n"
            "; sound levels\r\n"
            "[sound]\r\nvolume_master = 70\r\nvolume_bgm = 150\r\nvolume_announce = 5\r\nvolume_vss = 0\r\n"
            "volume_env = 33\r\nvolume_me = -5\r\nvolume_others = 99\r\n\r\n"
            "[player]\r\nname = \x89\xd4\x8e\x71\r\nteam = red\r\n");
  WriteFile(StateFile(), StateFileText(100, 100, game));
  Start({});

  const WindowId window = MainWindow();
  ASSERT_NE(window, 0u);
  EXPECT_EQ(Title(window), CaptionFor(game));
  X().PressKeys(window, {"Return"});

  const std::string expected =
      "[window]\r\nwidth = 800\r\nheight = 600\r\n\r\n"
      "[Environment]\r\nlights = 0\r\nshadow = 0\r\nsoftshadow = 1\r\nheadinfo = 0\r\nowninfo = 1\r\n"
      "ballmark = 0\r\nvssmark = 1\r\nraderpos = 1\r\nrader_activity = 0\r\nfog = on\r\n"
      "mousesensitivity = 0.002500\r\nmousevreverse = 1\r\neyeheight = 200.000000\r\nbirdeye = 1\r\n"
      "balltype = 1\r\nmiddle2view = 0\r\n\r\n"
      "[sound]\r\nvolume_master = 70\r\nvolume_bgm = 100\r\nvolume_announce = 5\r\nvolume_vss = 0\r\n"
      "volume_env = 33\r\nvolume_me = 0\r\nvolume_others = 99\r\n3dsound = 1\r\n\r\n"
      "[player]\r\nname = \x89\xd4\x8e\x71\r\nteam = red\r\n\r\n";
  EXPECT_EQ(WaitForFile(game, expected), expected);
  EXPECT_EQ(X().VisibleWindows(Editor().Pid(), "."), std::vector<WindowId>{window})
      << "a successful write shows nothing";
  EXPECT_EQ(Title(window), CaptionFor(game));
  X().Close(window);

  EXPECT_EQ(WaitForExit(), 0) << ErrorOutput();
  EXPECT_EQ(ReadFile(game), expected);
  EXPECT_EQ(ReadFile(StateFile()), StateFileText(100, 100, game));
}

TEST_F(MainWindowTest, WriteIntoAVanishedFolderIsShownAndTheWindowGoesOn) {
  const std::string folder = Path("saves");
  const std::string game = folder + "/game.cfg";
  fs::create_directory(folder);
  WriteFile(game, "[sound]\r\nvolume_bgm = 7\r\n[player]\r\nname = Taro\r\n");
  WriteFile(StateFile(), StateFileText(100, 100, game));
  Start({});

  const WindowId window = MainWindow();
  ASSERT_NE(window, 0u);
  EXPECT_EQ(Title(window), CaptionFor(game));
  fs::remove_all(folder);
  X().PressKeys(window, {"Return"});

  const auto box = X().WaitForWindow(Editor().Pid(), kExceptionTitle);
  ASSERT_TRUE(box) << "the failed write is shown; stderr: " << ErrorOutput();
  EXPECT_TRUE(X().VisibleWindows(Editor().Pid(), kMessageTitle).empty());
  X().PressKeys(*box, {"Return"});
  ASSERT_TRUE(WaitUntilOnly(window)) << "Return leaves the error shown";
  EXPECT_FALSE(fs::exists(folder)) << "nothing is created on the way";

  // The values loaded from the vanished file are still in the window.
  fs::create_directory(folder);
  X().PressKeys(window, {"Return"});
  const std::string expected = DesignSaveWithTaroAndQuietMusic();
  EXPECT_EQ(WaitForFile(game, expected), expected);
  X().Close(window);

  EXPECT_EQ(WaitForExit(), 0) << ErrorOutput();
  EXPECT_EQ(ReadFile(StateFile()), StateFileText(100, 100, game));
}

// The description line's text cannot be read through X; what it shows can be
// compared: the description group looks the same whenever the line is empty,
// and differently for each hint.
TEST_F(MainWindowTest, DescriptionLineFollowsThePointer) {
  const std::string game = Path("game.cfg");
  WriteFile(game, "[player]\r\nname = Taro\r\n");
  WriteFile(StateFile(), StateFileText(100, 100, game));
  Start({});
  const WindowId window = MainWindow();
  ASSERT_NE(window, 0u);
  PointAtScreen({20, 20});

  const auto painted = [](const std::string& pixels) {
    return pixels.size() >= 6 && pixels.find_first_not_of(pixels.substr(0, 3)) != std::string::npos;
  };
  const std::string empty = WaitForPixels(window, kHintGroupArea, painted);
  ASSERT_TRUE(painted(empty)) << "the description group was never drawn";

  PointAt(window, kNameEdit);
  const std::string nameHint = WaitForPixels(window, kHintGroupArea, [&](const std::string& p) { return p != empty; });
  EXPECT_TRUE(nameHint != empty) << "the name field's hint did not show";

  PointAt(window, kReverseCheckBox);
  const std::string reverseHint =
      WaitForPixels(window, kHintGroupArea, [&](const std::string& p) { return p != nameHint; });
  EXPECT_TRUE(reverseHint != nameHint && reverseHint != empty) << "the check box's own hint did not show";

  PointAt(window, kSensitivityArrows);
  const std::string arrowsHint =
      WaitForPixels(window, kHintGroupArea, [&](const std::string& p) { return p != reverseHint; });
  EXPECT_TRUE(arrowsHint != reverseHint && arrowsHint != nameHint && arrowsHint != empty)
      << "the arrows' hint did not show";

  PointAt(window, kNameLabel);
  EXPECT_TRUE(WaitForPixels(window, kHintGroupArea, [&](const std::string& p) { return p == empty; }) == empty)
      << "a label has no hint: the line must be empty";

  PointAt(window, kNameEdit);
  EXPECT_TRUE(WaitForPixels(window, kHintGroupArea, [&](const std::string& p) { return p == nameHint; }) == nameHint)
      << "back over the name field, its hint shows again";

  PointAtScreen({20, 20});
  EXPECT_TRUE(WaitForPixels(window, kHintGroupArea, [&](const std::string& p) { return p == empty; }) == empty)
      << "outside the window the line must be empty";

  X().Close(window);
  EXPECT_EQ(WaitForExit(), 0) << ErrorOutput();
}

TEST_F(MainWindowTest, SetFileButtonLoadsTheChosenFileAndTheWriteButtonWritesIt) {
  const std::string first = Path("first.cfg");
  const std::string second = Path("second.cfg");
  const std::string firstText = "[player]\r\nname = Jiro\r\n";
  WriteFile(first, firstText);
  WriteFile(second, "[sound]\r\nvolume_master = 100\r\nvolume_bgm = 7\r\n[player]\r\nname = Taro\r\n");
  WriteFile(StateFile(), StateFileText(100, 100, first));
  Start({});
  const WindowId window = MainWindow();
  ASSERT_NE(window, 0u);
  ASSERT_EQ(Title(window), CaptionFor(first));

  Click(window, kSetFileButton);
  const auto dialog = WaitForWindowBeside(window);
  ASSERT_TRUE(dialog) << "the button opens the open dialog; stderr: " << ErrorOutput();
  X().PressKeys(*dialog, {"ctrl+a"});
  Type(*dialog, second);
  X().PressKeys(*dialog, {"Return"});

  EXPECT_EQ(WaitForTitle(window, CaptionFor(second)), CaptionFor(second));
  // The clicked button kept the focus, so Return is its click: the dialog
  // again, and cancelling it keeps the second file.
  X().PressKeys(window, {"Return"});
  const auto again = WaitForWindowBeside(window);
  ASSERT_TRUE(again) << "Return on the focused button opens the open dialog";
  X().PressKeys(*again, {"Escape"});
  ASSERT_TRUE(WaitUntilOnly(window)) << "Escape leaves the open dialog open";
  EXPECT_EQ(Title(window), CaptionFor(second));

  Click(window, kWriteButton);
  // The second file's values on top of the design values (the first file's
  // name was replaced by the second's), its sections first, then the missing one.
  const std::string values = DesignSaveWithTaroAndQuietMusic();
  const std::string expected = test_support::SectionOf(values, "sound") + test_support::SectionOf(values, "player") +
                               test_support::SectionOf(values, "environment");
  EXPECT_EQ(WaitForFile(second, expected), expected);
  X().Close(window);

  EXPECT_EQ(WaitForExit(), 0) << ErrorOutput();
  EXPECT_EQ(ReadFile(first), firstText);
  EXPECT_EQ(ReadFile(StateFile()), StateFileText(100, 100, second));
}

}  // namespace
}  // namespace e2e

// Command-line mode where no display is: no toolkit starts (Qt's plugin
// loader and fontconfig, both asked to report, print nothing), and the run
// gives the same files, messages and exit codes whether Qt's offscreen
// platform is asked for or no display is set at all.

#include <filesystem>

#include <gtest/gtest.h>

#include "editor_test.h"

namespace e2e {
namespace {

using namespace std::string_literals;

struct Environment {
  const char* behaviour;
  std::vector<std::string> variables;
};

class DisplayFreeTest : public EditorTest, public ::testing::WithParamInterface<Environment> {
 protected:
  void Run(const std::vector<std::string>& arguments) {
    std::vector<std::string> environment = GetParam().variables;
    // Either would print as soon as Qt loaded a platform or looked up a font.
    environment.push_back("QT_DEBUG_PLUGINS=1");
    environment.push_back("FC_DEBUG=1");
    // The dynamic loader names every library it loads in a file of its own.
    environment.push_back("LD_DEBUG=libs");
    environment.push_back("LD_DEBUG_OUTPUT=" + loaderLog);
    Start({.arguments = arguments, .screen = Screen::None, .extraEnvironment = environment});
  }

  // What the loader wrote for the run's process, "<loaderLog>.<pid>", beside
  // the copy's folder.
  std::string LoadedLibraries() {
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator(Path(".."))) {
      if (entry.path().filename().string().starts_with("loader.")) text += ReadFile(entry.path().string());
    }
    return text;
  }

  std::string game = Path("game.cfg");
  std::string loaderLog = Path("../loader");
};

TEST_P(DisplayFreeTest, WritesTheNameWithoutStartingAnyToolkit) {
  WriteFile(game, "[player]\r\nname=Old\r\n[sound]\r\nvolume_bgm=7\r\n");
  WriteFile(StateFile(), StateFileText(-3000, 5000, game));

  Run({"Taro"});

  EXPECT_EQ(WaitForExit(), 0);
  EXPECT_EQ(ErrorOutput(), "");
  EXPECT_EQ(ReadFile(game), "[player]\r\nname = Taro\r\n\r\n[sound]\r\nvolume_bgm = 7\r\n\r\n");
  EXPECT_EQ(ReadFile(StateFile()), StateFileText(-3000, 5000, game)) << "the position is kept exactly";
  const std::string loaded = LoadedLibraries();
  EXPECT_NE(loaded.find("libc.so"), std::string::npos) << "the loader reported nothing";
  EXPECT_EQ(loaded.find("libQt"), std::string::npos) << "a Qt library was loaded";
}

// The remembered file loads when the window would be shown: its error goes to
// the exception display's line, and the run still ends in order.
TEST_P(DisplayFreeTest, AnErrorLoadingTheFileIsTheExceptionDisplaysLine) {
  WriteFile(game, "[environment]\r\nmousesensitivity=1e400\r\n");
  WriteFile(StateFile(), StateFileText(10, 20, game));

  Run({"Taro"});

  EXPECT_EQ(WaitForExit(), 0);
  EXPECT_EQ(ErrorOutput(), "ferrowick-config: 浮動小数点数のオーバーフロー.\n");
  EXPECT_EQ(ReadFile(game), "[environment]\r\nmousesensitivity = 1e400\r\n\r\n[player]\r\nname = Taro\r\n\r\n");
  EXPECT_EQ(ReadFile(StateFile()), StateFileText(10, 20, game));
}

TEST_P(DisplayFreeTest, AFailedSaveIsTheErrorBoxTextAndExitCodeOne) {
  const std::string folder = Path("game.cfg.d");
  std::filesystem::create_directory(folder);
  const auto state = StateFileText(10, 20, folder);
  WriteFile(StateFile(), state);

  Run({"Taro"});

  EXPECT_EQ(WaitForExit(), 1);
  ExpectErrorBoxText(ErrorOutput(), "EFCreateError", "ファイル " + folder + " を作成できません.");
  EXPECT_EQ(ReadFile(StateFile()), state) << "the run ends before shutdown";
}

TEST_P(DisplayFreeTest, NoRememberedFileEndsWithOneLineAndExitCodeOne) {
  Run({"Taro"});

  EXPECT_EQ(WaitForExit(), 1);
  EXPECT_EQ(ErrorOutput(),
            "ferrowick-config: the open dialog cannot be shown on the offscreen platform; no file is chosen\n"
            "ferrowick-config: no configuration file is remembered and nobody can choose one on the offscreen "
            "platform; nothing was written\n");
  EXPECT_EQ(Listing(), "ferrowick-config;");
}

INSTANTIATE_TEST_SUITE_P(Environments, DisplayFreeTest,
                         ::testing::Values(Environment{"offscreen_asked_for", {"QT_QPA_PLATFORM=offscreen"}},
                                           Environment{"no_display_at_all", {}},
                                           Environment{"wayland_asked_for_without_any_display",
                                                       {"QT_QPA_PLATFORM=wayland"}}),
                         [](const auto& info) { return std::string(info.param.behaviour); });

}  // namespace
}  // namespace e2e

#pragma once
// The fixture for end-to-end tests of the real executable. Each test gets a
// fresh folder holding its own copy of the executable (so the editor state
// file lands beside it), a home folder, and the editor's output; an X server
// is started only when a test asks for one. Everything the test started is
// stopped when it ends, and a failing test leaves a screenshot of its X
// server beside the test binary.
//
// A window test reads like this:
//
//   TEST_F(SomeWindowTest, WritesOnEnter) {
//     WriteFile(StateFile(), StateFileText(100, 100, Path("game.cfg")));
//     Start({});                                   // Xvfb, as root
//     const auto window = X().WaitForWindow(Editor().Pid(), kMainWindowTitle);
//     ASSERT_TRUE(window) << ErrorOutput();
//     X().PressKeys(*window, {"Return"});
//     X().Close(*window);
//     EXPECT_EQ(WaitForExit(), 0);
//     EXPECT_EQ(ReadFile(Path("game.cfg")), "...");
//   }

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "x_server.h"

// Cases that run the editor as another user need root to switch to it.
#define E2E_REQUIRE_ROOT()                                                                     \
  do {                                                                                         \
    if (!::e2e::EditorTest::RunningAsRoot()) GTEST_SKIP() << "needs root to run as uid 65534"; \
  } while (false)

namespace e2e {

enum class Screen {
  Xvfb,       // a private X server, found through DISPLAY
  Offscreen,  // Qt's offscreen platform: nothing can be seen or clicked
  None,       // neither DISPLAY nor QT_QPA_PLATFORM
};

struct EditorRun {
  std::vector<std::string> arguments;
  Screen screen = Screen::Xvfb;
  bool unprivileged = false;                  // run as uid/gid 65534
  std::vector<std::string> extraEnvironment;  // "NAME=value", added last
  std::optional<rlim_t> fileSizeLimit;        // bytes, as with ulimit -f
};

class EditorTest : public ::testing::Test {
 public:
  static bool RunningAsRoot();

 protected:
  EditorTest();
  ~EditorTest() override;
  void TearDown() override;

  // The folder holding the executable; files the editor uses go here.
  std::string Path(const std::string& name) const;
  std::string Executable() const { return Path("ferrowick-config"); }
  std::string StateFile() const { return Path("ferrowick-config.ini"); }
  // The home folder the editor runs with.
  std::filesystem::path Home() const { return root_ / "home"; }

  void WriteFile(const std::string& path, const std::string& bytes, mode_t mode = 0644) const;
  static std::string ReadFile(const std::string& path);
  // The names in the executable's folder, sorted, each followed by ";".
  std::string Listing() const;
  // Hands the executable's folder and the home folder to uid 65534, so that
  // file modes, not root's privileges, decide what the editor may do.
  void GiveFoldersToNobody() const;

  // The seven lines an orderly exit leaves in the editor state file.
  static std::string StateFileText(int left, int top, const std::string& fileName);

  // Starts the editor (only one at a time).
  ChildProcess& Start(const EditorRun& run);
  ChildProcess& Editor() { return *editor_; }
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  std::string ErrorOutput() const;

  // The X server of the test, started on first use.
  XServer& X();

  // Checks the program-level error box text (as printed to stderr): type,
  // this executable's name, eight upper-case hex digits, the message with its
  // dot.
  void ExpectErrorBoxText(const std::string& text, const std::string& className,
                          const std::string& messageWithDot) const;

  static constexpr const char* kMainWindowTitle = "^Ferrowick Config Editor";
  static constexpr const char* kErrorBoxTitle = "^アプリケーション エラー$";

 private:
  std::filesystem::path root_;
  std::unique_ptr<XServer> x_;
  std::unique_ptr<ChildProcess> editor_;
};

}  // namespace e2e

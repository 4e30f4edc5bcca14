// How the window program ends: text it holds on the clipboard is handed to
// the desktop's clipboard manager, so that it can still be pasted after the
// window is gone; no session manager is left waiting for it.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "editor_test.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

class WindowEndTest : public EditorTest {
 protected:
  // Starts the stand-in clipboard manager on the test's X server.
  ChildProcess& StartClipboardManager() {
    manager_ = std::make_unique<ChildProcess>(LaunchOptions{
        .argv = {E2E_CLIPBOARD_MANAGER},
        .environment = {"DISPLAY=" + X().Display()},
        .outputFile = ManagerOutput(),
        .errorFile = (Home() / "manager.err").string(),
    });
    for (auto waited = 0ms; ReadFile(ManagerOutput()) != "ready\n" && waited < 10s; waited += 20ms) {
      std::this_thread::sleep_for(20ms);
    }
    return *manager_;
  }
  std::string ManagerOutput() const { return (Home() / "manager.out").string(); }

 private:
  std::unique_ptr<ChildProcess> manager_;
};

TEST_F(WindowEndTest, TheCopiedNameIsLeftToTheClipboardManager) {
  const std::string game = Path("game.cfg");
  WriteFile(game, "[player]\r\nname = Taro\r\n");
  WriteFile(StateFile(), StateFileText(20, 20, game));
  ChildProcess& manager = StartClipboardManager();
  ASSERT_EQ(ReadFile(ManagerOutput()), "ready\n");

  Start({});
  const auto window = X().WaitForWindow(Editor().Pid(), kMainWindowTitle);
  ASSERT_TRUE(window) << ErrorOutput();
  X().PressKeys(*window, {"ctrl+a", "ctrl+c"});  // the name field has the focus
  X().Close(*window);

  EXPECT_EQ(WaitForExit(), 0) << ErrorOutput();
  EXPECT_EQ(manager.WaitForExit(10s), 0);
  EXPECT_EQ(ReadFile(ManagerOutput()), "ready\nasked to save\nTaro\n");
  EXPECT_EQ(ReadFile(StateFile()), StateFileText(20, 20, game));
}

// The editor keeps no session for a session manager to save or restore, and
// its run ends without Qt's shutdown, which is when a manager hears a program
// leave: it never registers with one.
TEST_F(WindowEndTest, NoSessionManagerIsContacted) {
  // Where SESSION_MANAGER says a manager listens.
  const std::string socketPath = (Home() / "session-manager").string();
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  const std::string game = Path("game.cfg");
  WriteFile(game, "[player]\r\nname = Taro\r\n");
  WriteFile(StateFile(), StateFileText(20, 20, game));

  Start({.extraEnvironment = {"SESSION_MANAGER=local/localhost:" + socketPath}});
  const auto window = X().WaitForWindow(Editor().Pid(), kMainWindowTitle);
  const int contact = accept(listener, nullptr, nullptr);
  EXPECT_LT(contact, 0) << "the window program contacted the session manager";
  if (contact >= 0) close(contact);
  close(listener);
  ASSERT_TRUE(window) << ErrorOutput();
  X().Close(*window);
  EXPECT_EQ(WaitForExit(), 0) << ErrorOutput();
}

}  // namespace
}  // namespace e2e

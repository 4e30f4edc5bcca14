// A log-off, Ctrl+C or a closed terminal while the window is up: the run ends
// as when the window is closed, on a real X server.

#include <signal.h>

#include <gtest/gtest.h>

#include "editor_test.h"

namespace e2e {
namespace {

struct SignalCase {
  const char* name;
  int signal;
};

class TerminationSignalTest : public EditorTest, public ::testing::WithParamInterface<SignalCase> {
 protected:
  std::string game = Path("game.cfg");
};

TEST_P(TerminationSignalTest, EndsTheRunInOrderAndWritesTheStateFile) {
  const std::string config = "[player]\r\nname = Taro\r\n";
  WriteFile(game, config);
  // Rewritten, not merely left: 0x1F comes back as 31.
  WriteFile(StateFile(), "[MainForm]\r\nLeft=0x1F\r\nTop=20\r\n[Settings]\r\nFilename=" + game + "\r\n");

  Start({});
  ASSERT_TRUE(X().WaitForWindow(Editor().Pid(), kMainWindowTitle)) << ErrorOutput();
  ASSERT_EQ(kill(Editor().Pid(), GetParam().signal), 0);

  EXPECT_EQ(WaitForExit(), 0) << ErrorOutput();
  EXPECT_EQ(ReadFile(StateFile()), StateFileText(31, 20, game));
  EXPECT_EQ(ReadFile(game), config);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalTest,
                         ::testing::Values(SignalCase{"SIGTERM", SIGTERM}, SignalCase{"SIGINT", SIGINT},
                                           SignalCase{"SIGHUP", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

// Nobody is left to answer the open dialog: it is cancelled, and the run ends
// as if the user had cancelled it and closed the window.
TEST_F(TerminationSignalTest, WhileTheOpenDialogIsUpCancelsItAndEndsTheRun) {
  Start({});
  const auto dialog = X().WaitForWindow(Editor().Pid(), ".");
  ASSERT_TRUE(dialog) << ErrorOutput();
  ASSERT_TRUE(X().VisibleWindows(Editor().Pid(), kMainWindowTitle).empty()) << "the open dialog comes first";
  ASSERT_EQ(kill(Editor().Pid(), SIGTERM), 0);

  EXPECT_EQ(WaitForExit(), 0) << ErrorOutput();
  EXPECT_EQ(ReadFile(StateFile()), StateFileText(100, 100, ""));
  EXPECT_EQ(Listing(), "ferrowick-config;ferrowick-config.ini;");
}

}  // namespace
}  // namespace e2e

#include "qt/signal_loop.h"

#include <pthread.h>
#include <signal.h>

#include <optional>
#include <string>

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "qt/application.h"
#include "qt/dialogs.h"

namespace {

constexpr int kRunaway = 77;

// Runs the application's loop; a loop that the signal does not end fails the
// test instead of hanging it.
int RunLoop() {
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(kRunaway); });
  guard.start(10000);
  return qt::Application::Instance().Run();
}

struct SignalCase {
  const char* name;
  int signal;
};

class TerminationSignalTest : public testing::TestWithParam<SignalCase> {};

// Also when it comes before the loop runs: the loop takes it in its first pass.
TEST_P(TerminationSignalTest, EndsTheLoopLikeClosingTheWindow) {
  app::TerminationSignals termination;
  qt::EndRunOnSignal(termination);
  ASSERT_FALSE(app::TerminationSignals::Caught());

  ASSERT_EQ(::raise(GetParam().signal), 0);

  EXPECT_TRUE(app::TerminationSignals::Caught());
  EXPECT_EQ(RunLoop(), 0);
}

// Caught before Qt exists, as at start-up, and taken once the loop runs.
TEST_P(TerminationSignalTest, ASignalCaughtBeforeTheLoopCanBeWatchedIsKept) {
  app::TerminationSignals termination;
  ASSERT_EQ(::raise(GetParam().signal), 0);
  qt::EndRunOnSignal(termination);
  EXPECT_EQ(RunLoop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalTest,
                         testing::Values(SignalCase{"Term", SIGTERM}, SignalCase{"Int", SIGINT},
                                         SignalCase{"Hup", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

// Nobody is left to answer a dialog: the open dialog and a box above it are
// both cancelled, their callers go on, and then the loop ends.
TEST(TerminationSignals, CancelEveryModalDialogThenEndTheLoop) {
  app::TerminationSignals termination;
  qt::EndRunOnSignal(termination);
  std::optional<std::optional<std::string>> chosen;
  bool boxReturned = false;
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [&] {
      QTimer::singleShot(20, [] { ::raise(SIGTERM); });
      qt::ShowMessage(QStringLiteral("t"), QStringLiteral("over the open dialog"));
      boxReturned = true;
    });
    chosen = qt::ExecuteOpenDialog({});
  });

  EXPECT_EQ(RunLoop(), 0);
  EXPECT_TRUE(boxReturned);
  ASSERT_TRUE(chosen.has_value()) << "the open dialog never returned";
  EXPECT_EQ(*chosen, std::nullopt) << "a cancelled dialog chooses nothing";
}

// The handler only leaves a mark: the work running when the signal comes (a
// save, say) goes on to its end, and the loop takes the mark afterwards.
TEST(TerminationSignals, WorkInProgressFinishesBeforeTheRunEnds) {
  app::TerminationSignals termination;
  qt::EndRunOnSignal(termination);
  test_support::TempDir folder;
  const std::string file = folder / "game.cfg";
  bool requestedDuringWork = true;
  QTimer::singleShot(0, [&] {
    test_support::WriteBytes(file, "[player]\r\n");
    ::raise(SIGTERM);
    test_support::WriteBytes(file, test_support::ReadBytes(file) + "name = Taro\r\n");
    requestedDuringWork = qt::Application::Instance().TerminateRequested();
  });

  EXPECT_EQ(RunLoop(), 0);
  EXPECT_FALSE(requestedDuringWork);
  EXPECT_EQ(test_support::ReadBytes(file), "[player]\r\nname = Taro\r\n");
}

bool Ignored(int signal) {
  struct sigaction current {};
  sigaction(signal, nullptr, &current);
  return current.sa_handler == SIG_IGN;
}

// Held back from the start of main: a signal that comes before the handlers
// waits for them, and one that comes after them waits for the exit instead of
// ending the process as a kill.
TEST(TerminationSignals, ASignalBeforeOrAfterTheHandlersWaits) {
  sigset_t before;
  pthread_sigmask(SIG_SETMASK, nullptr, &before);
  app::BlockTerminationSignals();
  ASSERT_EQ(::raise(SIGTERM), 0);
  {
    app::TerminationSignals termination;
    EXPECT_TRUE(app::TerminationSignals::Caught());
  }
  ASSERT_EQ(::raise(SIGINT), 0);
  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGINT), 1);
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  const timespec now{0, 0};
  EXPECT_EQ(sigtimedwait(&interrupt, nullptr, &now), SIGINT);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// Started under nohup, or in the background of a shell without job control:
// the ignored signal stays ignored, the others are caught, and everything is
// given back afterwards.
TEST(TerminationSignals, KeepAnIgnoredSignalIgnoredAndGiveTheHandlingBack) {
  struct sigaction before[2]{};
  sigaction(SIGTERM, nullptr, &before[0]);
  signal(SIGHUP, SIG_IGN);
  {
    app::TerminationSignals termination;
    ASSERT_EQ(::raise(SIGHUP), 0);
    EXPECT_FALSE(app::TerminationSignals::Caught());
    EXPECT_TRUE(Ignored(SIGHUP));
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_TRUE(app::TerminationSignals::Caught());
  }
  struct sigaction after {};
  sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before[0].sa_handler);
  EXPECT_TRUE(Ignored(SIGHUP));
  signal(SIGHUP, SIG_DFL);
}

}  // namespace

#include "linux/termination_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace app {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Written by the handler, which may run on any thread and may use only
// async-signal-safe calls: one byte into a non-blocking pipe, a flag.
std::atomic<int> writeEnd{-1};
int readEnd = -1;
volatile std::sig_atomic_t caught = 0;

extern "C" void MarkSignal(int) {
  const int savedErrno = errno;
  caught = 1;
  const int fd = writeEnd.load(std::memory_order_relaxed);
  if (fd >= 0) {
    const char mark = 1;
    // A full pipe already holds a mark: nothing is lost.
    [[maybe_unused]] const ssize_t ignored = ::write(fd, &mark, 1);
  }
  errno = savedErrno;
}

sigset_t TheSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kSignals) sigaddset(&set, signal);
  return set;
}

}  // namespace

void BlockTerminationSignals() {
  const sigset_t set = TheSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationSignals::TerminationSignals() {
  pthread_sigmask(SIG_SETMASK, nullptr, &previousMask_);
  caught = 0;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    // The signals keep their default then, and are no longer held back.
    const sigset_t set = TheSignals();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    return;
  }
  readEnd = fds[0];
  writeEnd.store(fds[1]);

  struct sigaction action {};
  action.sa_handler = MarkSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
  // Interrupted system calls resume: a signal must not fail a save.
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) {
    struct sigaction current {};
    if (::sigaction(kSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    installed_[i] = ::sigaction(kSignals[i], &action, &previous_[i]) == 0;
  }
  // A signal held back since main comes now, to the handler.
  const sigset_t set = TheSignals();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

TerminationSignals::~TerminationSignals() {
  BlockTerminationSignals();
  if (stopWatching_) stopWatching_();
  for (int i = 0; i < 3; ++i) {
    if (installed_[i]) ::sigaction(kSignals[i], &previous_[i], nullptr);
  }
  const int fd = writeEnd.exchange(-1);
  if (fd >= 0) ::close(fd);
  if (readEnd >= 0) ::close(readEnd);
  readEnd = -1;
  pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

int TerminationSignals::ReadEnd() const { return readEnd; }

bool TerminationSignals::Caught() { return caught != 0; }

void TerminationSignals::Drain() {
  char marks[64];
  while (readEnd >= 0 && ::read(readEnd, marks, sizeof marks) > 0) {
  }
}

}  // namespace app

#include "app/qt/termination_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include <QApplication>
#include <QDialog>

#include "ui/application.h"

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
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;  // the signals keep their default then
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
  delete notifier_.data();
  for (int i = 0; i < 3; ++i) {
    if (installed_[i]) ::sigaction(kSignals[i], &previous_[i], nullptr);
  }
  const int fd = writeEnd.exchange(-1);
  if (fd >= 0) ::close(fd);
  if (readEnd >= 0) ::close(readEnd);
  readEnd = -1;
  pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

void TerminationSignals::EndRunOnSignal() {
  if (readEnd < 0 || notifier_) return;
  // A child of the application object, so it goes before Qt's event dispatcher.
  notifier_ = new QSocketNotifier(readEnd, QSocketNotifier::Read, qApp);
  QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [this] { Take(); });
}

bool TerminationSignals::Caught() { return caught != 0; }

void TerminationSignals::Take() {
  char marks[64];
  while (::read(readEnd, marks, sizeof marks) > 0) {
  }
  CancelModalDialogs();
  ui::Application::Instance().Terminate();
}

void CancelModalDialogs() {
  // Rejecting hides a dialog and so takes it off the modal stack at once; the
  // bound only guards against a modal widget that will not go.
  for (int guard = 0; guard < 32; ++guard) {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    dialog->reject();
  }
}

}  // namespace app

#pragma once
// SIGTERM, SIGINT and SIGHUP (a log-off, Ctrl+C, a closed terminal) end the
// run the way closing the window does: the loop ends, the editor state file is
// written and the exit code is 0. The handler only marks a pipe; the event loop
// takes the mark, so whatever runs when the signal comes (a save above all)
// finishes first.

#include <csignal>

#include <QPointer>
#include <QSocketNotifier>

namespace app {

// Holds the three signals back in the calling thread (and the threads it
// starts): called first thing in main, so that one that comes before the
// handlers are in place, or after they are gone, waits instead of ending the
// process with the exit code of a kill.
void BlockTerminationSignals();

class TerminationSignals {
 public:
  // Catches the three signals from now on, one held back before included; one
  // that the starting program set to be ignored (nohup) stays ignored.
  TerminationSignals();
  // Gives back the handling and the signal mask found at construction; the
  // signals are held back while it does.
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // Once QApplication exists. From then on a caught signal, one caught before
  // included, is taken in the next pass of whichever event loop runs: every
  // modal dialog is cancelled, since nobody is left to answer it, and
  // termination is requested.
  void EndRunOnSignal();

  // Whether a signal has been caught since construction.
  static bool Caught();

 private:
  void Take();

  struct sigaction previous_[3]{};
  sigset_t previousMask_{};
  bool installed_[3]{};
  QPointer<QSocketNotifier> notifier_;
};

// Cancels the open modal dialogs, innermost first; each one's exec() returns
// as soon as its own loop runs again.
void CancelModalDialogs();

}  // namespace app

#pragma once
// SIGTERM, SIGINT and SIGHUP (a log-off, Ctrl+C, a closed terminal) end the
// run the way closing the window does: the loop ends, the editor state file is
// written and the exit code is 0. The handler only marks a pipe; whichever
// loop runs takes the mark (qt/signal_loop.h), so whatever runs
// when the signal comes (a save above all) finishes first. No toolkit.

#include <csignal>
#include <functional>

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
  // Stops the watcher, then gives back the handling and the signal mask found
  // at construction; the signals are held back while it does.
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // The pipe's end that becomes readable once a signal is caught; -1 when the
  // signals kept their default handling.
  int ReadEnd() const;
  // Takes every mark out of the pipe.
  void Drain();
  // What watches ReadEnd, stopped before the pipe closes.
  void SetWatcher(std::function<void()> stopWatching) { stopWatching_ = std::move(stopWatching); }

  // Whether a signal has been caught since construction.
  static bool Caught();

 private:
  struct sigaction previous_[3]{};
  sigset_t previousMask_{};
  bool installed_[3]{};
  std::function<void()> stopWatching_;
};

}  // namespace app

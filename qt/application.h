#pragma once
// The application object: the termination request and the run loop.
// One per process, on the GUI thread; it needs a QApplication to exist.

#include <QFont>

namespace qt {

// The window's look for the whole program: the style and the window font with
// its stand-in. Call right after constructing QApplication, before any widget
// exists.
void ConfigureApplication();

// The font the desktop gives dialogs, as the program had it before
// ConfigureApplication set the window font for the whole program. The message
// dialog speaks in it, as the system's message box does on Windows.
QFont SystemDialogFont();

class Application {
 public:
  static Application& Instance();

  // Queues the quit request and returns at once; the run loop ends after the
  // pass that takes it.
  void Terminate();
  bool TerminateRequested() const { return terminateRequested_; }

  // Runs the loop until the quit request is taken; makes at least one pass.
  int Run();

 private:
  Application();
  void QueueQuit();

  bool terminateRequested_ = false;
  bool quitQueued_ = false;
  bool running_ = false;
};

}  // namespace qt

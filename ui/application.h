#pragma once
// The application object: title, termination request, the current hint under
// the pointer, and the exception display. One per process, on the GUI thread.

#include <functional>
#include <string>

#include <QString>

class QWidget;

namespace platform {
class Exception;
}

namespace ui {

class Application {
 public:
  static Application& Instance();

  // The title of the exception display and of the taskbar entry; never
  // appended to the main window's caption.
  const QString& Title() const { return title_; }
  void SetTitle(QString title) { title_ = std::move(title); }

  // Queues the quit request and returns at once; the run loop ends after the
  // pass that takes it.
  void Terminate();
  bool TerminateRequested() const { return terminateRequested_; }

  // Runs the loop until the quit request is taken; makes at least one pass.
  int Run();

  // The hint of the control under the pointer, long part only; OnHint fires
  // when it changes.
  const QString& Hint() const { return hint_; }
  std::function<void()> OnHint;

  // Shows error's message as the exception display (message box titled with
  // the application title); the program goes on.
  void ShowException(const platform::Exception& error);

 private:
  QString title_;
  QString hint_;
  bool terminateRequested_ = false;
};

}  // namespace ui

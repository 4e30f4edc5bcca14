#pragma once
// The application object: title, termination request and the run loop.
// One per process, on the GUI thread; it needs a QApplication to exist.

#include <string_view>

#include <QString>

class QWidget;

namespace ui {

// The window's look for the whole program: the style and the window font with
// its stand-in. Call right after constructing QApplication, before any widget
// exists.
void ConfigureApplication();

// Whether the face ConfigureApplication chose for the window font (the first
// installed of design::kWindowFontStandIns) has Japanese glyphs: only then may
// the window's fixed texts do without fallback fonts.
bool WindowFontCoversJapanese();

// Gives widget, and the parts of it that take the focus (radio items,
// arrows), the long part of its design hint as the description screen
// readers announce: what the description line shows with the pointer there.
void DescribeByHint(QWidget* widget, std::string_view hint);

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

 private:
  Application();
  void QueueQuit();

  QString title_;
  bool terminateRequested_ = false;
  bool quitQueued_ = false;
  bool running_ = false;
};

}  // namespace ui

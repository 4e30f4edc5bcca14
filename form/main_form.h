#pragma once
// The main window's behaviour, written once for every front end: the five
// handlers and the load and save they call. It talks to the window only
// through View (form/view.h), so that qt/, win32/ and the headless
// front end merely build their widgets from the design rows and plumb events
// here. Errors inside a handler end the handler and go to the exception
// display; none leaves it.

#include <optional>
#include <string>
#include <string_view>

#include "config/config_file.h"
#include "form/view.h"

namespace form {

// The open dialog's one lasting state.
struct TOpenDialog {
  std::string FileName;  // the current configuration file, UTF-8; empty: none chosen
};

class MainForm {
 public:
  explicit MainForm(View& view) : view_(view) {}
  MainForm(const MainForm&) = delete;
  MainForm& operator=(const MainForm&) = delete;

  TOpenDialog OpenDialog;
  std::string BaseCaption;       // the caption as designed, UTF-8
  std::string ApplicationTitle;  // UTF-8: the exception display's title, and the start of a dialog's line

  // Names OpenDialog.FileName in the caption, then loads FileName into the
  // controls. Throws the load's errors.
  void LoadConfigFile(const std::string& FileName);
  // Saves every setting control into FileName. Throws the save's errors.
  void SaveConfigFile(const std::string& FileName);

  // How every window starts once its controls exist: the design values go
  // in, then FormCreate runs.
  void Created();

  // The handlers. FormShow and the click handlers show any error they meet.
  // FormCreate sets the captions: the design's and the application title.
  void FormCreate();
  void FormShow();
  // hint: the application's current hint.
  void DisplayHint(std::string_view hint);
  // The hint under the pointer (its long part), each time the program has
  // handled every pending message: it becomes the application's current hint
  // and goes to DisplayHint when it differs from it. The open dialog and the
  // exception display hold the description line still while they are up.
  void PointerHint(std::string_view hint);
  void SetConfigFileNameButtonClick();
  void SaveConfigFileButtonClick();

 private:
  template <typename Action>
  void ShowingErrors(Action&& action);
  template <typename Dialog>
  decltype(auto) HoldingHint(Dialog&& dialog);
  // The view's dialogs, or their lines where nobody can see the window.
  std::optional<std::string> RunOpenDialog();
  void RunMessageDialog(std::string_view title, std::string_view text);
  void RunExceptionDisplay(const std::string& text);

  View& view_;
  std::string hint_;   // the application's current hint
  int hintHolds_ = 0;  // dialogs up that hold the description line still
};

}  // namespace form

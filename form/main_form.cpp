/*
 * Runs the main window's events. Creation sets the design values and the names. Showing the window
 * loads the chosen file or asks for one. The two buttons open or save a file through config, using
 * the locale's decimal separator. Each event body runs under ShowingErrors, so an exception is
 * shown rather than leaving the handler. While a dialog is open, the pointer hint is held. Where
 * the platform is unseen, a dialog's text goes to standard error instead.
 */
#include "form/main_form.h"

#include <cstdio>
#include <exception>

#include "design/text_rules.h"
#include "design/window.h"
#include "form/application_names.h"
#include "form/messages.h"
#include "platform/locale.h"
#include "platform/process.h"

namespace form {
namespace {

void PrintLine(const std::string& line) { std::fputs(line.c_str(), stderr); }

}  // namespace

template <typename Dialog>
decltype(auto) MainForm::HoldingHint(Dialog&& dialog) {
  // Release's destructor lowers the count again even if the dialog throws; PointerHint ignores
  // hints while the count is above zero.
  ++hintHolds_;
  struct Release {
    int& holds;
    ~Release() { --holds; }
  } release{hintHolds_};
  return dialog();
}

template <typename Action>
void MainForm::ShowingErrors(Action&& action) {
  try {
    action();
  } catch (...) {
    // Any thrown value, not only a std::exception, ends in the display.
    RunExceptionDisplay(ExceptionDisplayText(std::current_exception()));
  }
}

std::optional<std::string> MainForm::RunOpenDialog() {
  if (const auto unseen = view_.UnseenPlatform()) {
    PrintLine(UnattendedOpenDialogLine(ApplicationTitle, *unseen));
    return std::nullopt;
  }
  return HoldingHint([this] { return view_.ExecuteOpenDialog(OpenDialog.FileName); });
}

void MainForm::RunMessageDialog(std::string_view title, std::string_view text) {
  if (view_.UnseenPlatform()) return PrintLine(UnattendedMessageLine(title, text));
  view_.ShowMessage(title, text);
}

void MainForm::RunExceptionDisplay(const std::string& text) {
  if (view_.UnseenPlatform()) return PrintLine(UnattendedMessageLine(ApplicationTitle, text));
  HoldingHint([&] { view_.ShowException(text); });
}

void MainForm::LoadConfigFile(const std::string& FileName) {
  // The caption uses OpenDialog.FileName, not the argument; both callers pass that same name.
  view_.SetCaption(BaseCaption + " - " + OpenDialog.FileName);
  config::LoadConfigFile(FileName, view_, platform::DecimalSeparator());
}

void MainForm::SaveConfigFile(const std::string& FileName) {
  config::SaveConfigFile(FileName, view_, platform::DecimalSeparator());
}

void MainForm::Created() {
  // The design values are set first, as the view's starting values before any file is read.
  config::SetDesignValues(view_);
  FormCreate();
}

void MainForm::FormCreate() {
  BaseCaption = design::kWindow.caption;
  ApplicationTitle = form::ApplicationTitle(platform::ExecutablePath());
}

void MainForm::FormShow() {
  ShowingErrors([this] {
    if (!OpenDialog.FileName.empty()) {
      LoadConfigFile(OpenDialog.FileName);
    } else {
      SetConfigFileNameButtonClick();
    }
  });
}

void MainForm::DisplayHint(std::string_view hint) { view_.SetHintText(design::GetLongHint(hint)); }

void MainForm::PointerHint(std::string_view hint) {
  // The same hint again does not rewrite the line.
  if (hintHolds_ > 0 || hint == hint_) return;
  hint_ = hint;
  DisplayHint(hint_);
}

void MainForm::SetConfigFileNameButtonClick() {
  ShowingErrors([this] {
    const auto chosen = RunOpenDialog();
    // A cancelled or unattended dialog leaves the previous file name in place.
    if (!chosen) return;
    OpenDialog.FileName = *chosen;
    LoadConfigFile(OpenDialog.FileName);
  });
}

void MainForm::SaveConfigFileButtonClick() {
  ShowingErrors([this] {
    if (!OpenDialog.FileName.empty()) {
      SaveConfigFile(OpenDialog.FileName);
      return;
    }
    // The exclamation sound, although the box shows the error icon; the box
    // itself makes no sound.
    view_.Beep();
    RunMessageDialog(design::kMessageTitle, design::kNoConfigFileMessage);
  });
}

}  // namespace form

#include "form/main_form.h"

#include <exception>

#include "design/text_rules.h"
#include "design/window.h"
#include "form/rules.h"
#include "platform/locale.h"

namespace form {

template <typename Action>
void MainForm::ShowingErrors(Action&& action) {
  try {
    action();
  } catch (...) {
    view_.ShowException(ExceptionDisplayText(std::current_exception()));
  }
}

void MainForm::LoadConfigFile(const std::string& FileName) {
  view_.SetCaption(BaseCaption + " - " + OpenDialog.FileName);
  config::LoadConfigFile(FileName, view_, platform::DecimalSeparator());
}

void MainForm::SaveConfigFile(const std::string& FileName, config::SaveMode mode, std::string_view PlayerName) {
  config::SaveConfigFile(FileName, mode, PlayerName, view_, platform::DecimalSeparator());
}

void MainForm::FormCreate() { BaseCaption = design::kWindow.caption; }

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

void MainForm::SetConfigFileNameButtonClick() {
  ShowingErrors([this] {
    const auto chosen = view_.ExecuteOpenDialog(OpenDialog.FileName);
    if (!chosen) return;
    OpenDialog.FileName = *chosen;
    LoadConfigFile(OpenDialog.FileName);
  });
}

void MainForm::SaveConfigFileButtonClick() {
  ShowingErrors([this] {
    if (!OpenDialog.FileName.empty()) {
      SaveConfigFile(OpenDialog.FileName, config::SaveMode::Full);
      return;
    }
    // The exclamation sound, although the box shows the error icon; the box
    // itself makes no sound.
    view_.Beep();
    view_.ShowMessage(design::kMessageTitle, design::kNoConfigFileMessage);
  });
}

}  // namespace form

#include "form/main_form.h"

#include <exception>

#include "design/text_rules.h"
#include "design/window.h"
#include "form/rules.h"
#include "platform/locale.h"

namespace form {

template <typename Dialog>
decltype(auto) MainForm::HoldingHint(Dialog&& dialog) {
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
    const std::string text = ExceptionDisplayText(std::current_exception());
    HoldingHint([&] { view_.ShowException(text); });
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

void MainForm::PointerHint(std::string_view hint) {
  if (hintHolds_ > 0 || hint == hint_) return;
  hint_ = hint;
  DisplayHint(hint_);
}

void MainForm::SetConfigFileNameButtonClick() {
  ShowingErrors([this] {
    const auto chosen = HoldingHint([this] { return view_.ExecuteOpenDialog(OpenDialog.FileName); });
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

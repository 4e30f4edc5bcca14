#pragma once
// TMainForm, the editor's one window.
//
// How the pieces meet: the window owns every value. Its 24 setting controls are
// listed, with their sections, keys and encodings, in config::kSettings;
// TMainForm exposes them to the config layer through config::SettingControls,
// so LoadConfigFile and SaveConfigFile (config/config_file.h) walk that one
// table over the real widgets. Each load or save opens its own INI document on
// OpenDialog.FileName, the path of the current configuration file, and the file
// layer (platform/) reads and writes it whole. Errors are platform exceptions;
// the handlers catch them at their boundary and show the exception display.
// The window itself is built from the layout table of design/window.h, which
// links each setting control to its settings row; the dialogs it opens come
// from ui::Application::dialogs(), which tests replace.

#include <array>
#include <string>
#include <string_view>

#include <QDialog>

#include "config/config_file.h"
#include "config/settings.h"

class QLabel;
class QPushButton;

namespace ui {

// The open-file dialog's one lasting state: the current configuration file.
struct TOpenDialog {
  std::string FileName;  // file-system bytes (UTF-8 on Linux); empty: none chosen
};

}  // namespace ui

class TMainForm : public QDialog, public config::SettingControls {
  Q_OBJECT

 public:
  // Builds the window hidden, with its design values; FormCreate runs last.
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  ui::TOpenDialog OpenDialog;
  QString BaseCaption;

  // Runs FormShow, then makes the window visible.
  void ShowMainForm();

  void LoadConfigFile(const std::string& FileName);
  // PlayerName counts only for the name-only save.
  void SaveConfigFile(const std::string& FileName, config::SaveMode mode, std::string_view PlayerName = {});

  // The handlers; each ignores its sender. The click handlers and FormShow
  // show any error they meet and never let it reach Qt's event loop.
  void FormCreate(QObject* Sender);
  void FormShow(QObject* Sender);
  void DisplayHint(QObject* Sender);
  void SetConfigFileNameButtonClick(QObject* Sender);
  void SaveConfigFileButtonClick(QObject* Sender);

  // config::SettingControls
  std::int32_t Value(config::SettingId id) const override;
  void SetValue(config::SettingId id, std::int32_t value) override;
  std::string Text(config::SettingId id) const override;
  void SetText(config::SettingId id, std::string_view text) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();

  QWidget* ControlOf(config::SettingId id) const { return settingControls_.at(config::IndexOf(id)); }

  // The control of each setting, by id.
  std::array<QWidget*, config::kSettingCount> settingControls_{};
  QPushButton* SetConfigFileNameButton = nullptr;
  QPushButton* SaveConfigFileButton = nullptr;
  QLabel* HintLabel = nullptr;
};

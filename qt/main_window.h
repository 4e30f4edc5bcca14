#pragma once
// TMainForm, the editor's one window on Qt.
//
// How the pieces meet: the window's behaviour (the handlers, load and save,
// the exception display's text, every message) is the form core's,
// form::MainForm; TMainForm is its view (form::View): it builds the widgets
// from the layout table of design/window.h, gives the core each setting
// control's value by id (config::kSettings lists them with their sections,
// keys and encodings) and shows what the core asks for. The dialogs and the
// sound are Qt's own; tests put scripted ones in place.

#include <array>
#include <string>
#include <string_view>

#include <QDialog>

#include "form/main_form.h"
#include "qt/controls.h"

class QLabel;
class QPushButton;

namespace qt {

class TMainForm : public QDialog, public form::AdaptedView<TMainForm>, public form::MainForm {
  Q_OBJECT

 public:
  // Builds the window hidden, with its design values; FormCreate runs last.
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // Runs FormShow, then makes the window visible.
  void ShowMainForm();

  // form::View
  void SetCaption(std::string_view caption) override;
  void SetHintText(std::string_view text) override;
  std::optional<std::string> ExecuteOpenDialog(const std::string& fileName) override;
  void Beep() override;
  void ShowMessage(std::string_view title, std::string_view text) override;
  void ShowException(std::string_view text) override;
  std::optional<std::string> UnseenPlatform() const override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  friend class form::AdaptedView<TMainForm>;
  QWidget* ControlOf(config::SettingId id) const { return widgets_.at(design::RowOf(id)); }
  static const qt::ControlAdapter& AdapterFor(design::Kind kind) { return qt::AdapterFor(kind); }

  // One widget per layout row.
  std::array<QWidget*, std::size(design::kLayout)> widgets_{};
  QPushButton* SetConfigFileNameButton = nullptr;
  QPushButton* SaveConfigFileButton = nullptr;
  QLabel* HintLabel = nullptr;
};

}  // namespace qt

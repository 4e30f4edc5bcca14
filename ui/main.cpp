#include "ui/main.h"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "config/config_file.h"
#include "design/window.h"
#include "platform/errors.h"
#include "platform/locale.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/name_edit.h"
#include "ui/radio_group.h"
#include "ui/up_down.h"

namespace {

using design::Kind;

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QSlider* CreateTrackBar(const config::Setting& setting, QWidget* parent) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setRange(setting.min, setting.max);
  slider->setPageStep(design::kTrackBar.pageSize);
  slider->setSingleStep(design::kTrackBar.lineSize);
  slider->setTickInterval(design::kTrackBar.tickFrequency);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setValue(setting.designValue);
  return slider;
}

// Shows any error an action raises; nothing reaches Qt's event loop.
template <typename Action>
void ShowingErrors(Action&& action) {
  try {
    action();
  } catch (const platform::Exception& error) {
    ui::Application::Instance().ShowException(error);
  } catch (const std::exception& error) {
    ui::Application::Instance().ShowException(error);
  }
}

// What a screen reader announces: the caption; for an edit or a track bar the
// label just before it; for an up-down the caption of its group.
QString AccessibleName(const design::Component& part, const QString& lastLabel, const QWidget* parent) {
  switch (part.kind) {
    case Kind::Edit:
    case Kind::TrackBar:
      return lastLabel;
    case Kind::UpDown:
      return static_cast<const QGroupBox*>(parent)->title();
    default:
      return Utf8(part.caption);
  }
}

bool IsEnterKey(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

}  // namespace

TMainForm::TMainForm(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(Utf8(design::kWindow.caption));
  setFixedSize(design::kWindow.clientWidth, design::kWindow.clientHeight);
  // Shown where it stands: a dialog that was never moved would centre itself.
  move(design::kWindow.left, design::kWindow.top);
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);
  // The window font covers every fixed text of the window, so the controls
  // need no fallback fonts, whose lookup is a large part of start-up. Only the
  // name field, which shows whatever the user or a file puts there, keeps them.
  QFont windowFont = font();
  windowFont.setStyleStrategy(QFont::NoFontMerging);
  setFont(windowFont);
  CreateControls();
  FormCreate(this);
}

TMainForm::~TMainForm() = default;

void TMainForm::CreateControls() {
  QWidget* lastFocus = nullptr;
  QString lastLabel;
  QLineEdit* lastEdit = nullptr;
  for (const design::Component& part : design::kLayout) {
    QWidget* parent = part.parent.empty() ? this : findChild<QWidget*>(Utf8(part.parent));
    const QString caption = Utf8(part.caption);
    const config::Setting* setting = part.setting != config::kNoRow ? &config::kSettings[part.setting] : nullptr;
    QWidget* widget = nullptr;
    switch (part.kind) {
      case Kind::GroupBox:
        widget = new QGroupBox(caption, parent);
        break;
      case Kind::Label:
        widget = new QLabel(caption, parent);
        lastLabel = caption;
        break;
      case Kind::Edit:
        if (setting != nullptr) {
          auto* edit = new ui::NameEdit(setting->max, parent);
          edit->SetBytes(setting->designText);
          widget = edit;
        } else {
          lastEdit = new QLineEdit(parent);
          widget = lastEdit;
        }
        break;
      case Kind::UpDown: {
        auto* upDown = new ui::UpDown(lastEdit, setting->min, setting->max, parent);
        upDown->SetPosition(setting->designValue);
        widget = upDown;
        break;
      }
      case Kind::CheckBox: {
        auto* box = new QCheckBox(caption, parent);
        box->setChecked(setting->designValue != 0);
        widget = box;
        break;
      }
      case Kind::RadioGroup: {
        QStringList items;
        for (std::size_t item = 0; item < design::ItemCount(part); ++item) items.append(Utf8(part.items[item]));
        auto* group = new ui::RadioGroup(caption, items, design::kRadioColumns, parent);
        group->SetItemIndex(setting->designValue);
        widget = group;
        break;
      }
      case Kind::TrackBar:
        widget = CreateTrackBar(*setting, parent);
        break;
      case Kind::Button: {
        auto* button = new QPushButton(caption, parent);
        button->setAutoDefault(true);
        button->installEventFilter(this);
        widget = button;
        break;
      }
    }
    widget->setObjectName(Utf8(part.name));
    widget->setGeometry(part.bounds.left, part.bounds.top, part.bounds.width, part.bounds.height);
    // A label sizes itself to its caption; where the substitute font sets a
    // caption wider than the design allows, it grows rather than cuts it.
    if (part.kind == Kind::Label && !part.caption.empty()) {
      widget->resize(std::max(part.bounds.width, widget->sizeHint().width()), part.bounds.height);
    }
    if (part.name != design::kHintLabel) widget->setAccessibleName(AccessibleName(part, lastLabel, parent));
    ui::SetHint(widget, Utf8(part.hint));
    if (setting != nullptr) settingControls_[part.setting] = widget;

    // The focus chain follows the table; a radio group offers its items.
    QList<QWidget*> stops{widget};
    if (auto* group = qobject_cast<ui::RadioGroup*>(widget)) {
      stops.clear();
      for (QWidget* button : group->Buttons()) stops.append(button);
    }
    for (QWidget* stop : stops) {
      if (stop->focusPolicy() == Qt::NoFocus) continue;
      if (lastFocus != nullptr) {
        setTabOrder(lastFocus, stop);
      } else {
        stop->setFocus();
      }
      lastFocus = stop;
    }
  }

  SetConfigFileNameButton = findChild<QPushButton*>(Utf8(design::kOpenButton));
  SaveConfigFileButton = findChild<QPushButton*>(Utf8(design::kWriteButton));
  SaveConfigFileButton->setDefault(true);
  connect(SetConfigFileNameButton, &QPushButton::clicked, this,
          [this] { SetConfigFileNameButtonClick(SetConfigFileNameButton); });
  connect(SaveConfigFileButton, &QPushButton::clicked, this,
          [this] { SaveConfigFileButtonClick(SaveConfigFileButton); });

  // The description line: one line sized to its text, cut off at the frame,
  // in its own font and colour of the window's values.
  HintLabel = findChild<QLabel*>(Utf8(design::kHintLabel));
  HintLabel->setWordWrap(false);
  HintLabel->setFont(font());
  HintLabel->setAutoFillBackground(true);
  HintLabel->setPalette(palette());
}

void TMainForm::ShowMainForm() {
  FormShow(this);
  show();
  if (!testAttribute(Qt::WA_ShowWithoutActivating)) activateWindow();
}

void TMainForm::LoadConfigFile(const std::string& FileName) {
  setWindowTitle(BaseCaption + QStringLiteral(" - ") +
                 QFile::decodeName(QByteArray::fromStdString(OpenDialog.FileName)));
  config::LoadConfigFile(FileName, *this, platform::DecimalSeparator());
}

void TMainForm::SaveConfigFile(const std::string& FileName, std::string_view PlayerName) {
  config::SaveConfigFile(FileName, PlayerName, *this, platform::DecimalSeparator());
}

void TMainForm::FormCreate(QObject*) {
  auto& application = ui::Application::Instance();
  application.OnHint = [form = QPointer<TMainForm>(this)] {
    if (form) form->DisplayHint(nullptr);
  };
  application.TrackHints();
  BaseCaption = windowTitle();
}

void TMainForm::FormShow(QObject*) {
  ShowingErrors([this] {
    if (!OpenDialog.FileName.empty()) {
      LoadConfigFile(OpenDialog.FileName);
    } else {
      SetConfigFileNameButtonClick(this);
    }
  });
}

void TMainForm::DisplayHint(QObject*) {
  HintLabel->setText(ui::GetLongHint(ui::Application::Instance().Hint()));
  HintLabel->adjustSize();
}

void TMainForm::SetConfigFileNameButtonClick(QObject*) {
  ShowingErrors([this] {
    std::optional<std::string> chosen;
    {
      ui::HintFreeze freeze;
      chosen = ui::Application::Instance().dialogs().ExecuteOpenDialog(OpenDialog.FileName);
    }
    if (!chosen) return;
    OpenDialog.FileName = *chosen;
    LoadConfigFile(OpenDialog.FileName);
  });
}

void TMainForm::SaveConfigFileButtonClick(QObject*) {
  ShowingErrors([this] {
    if (!OpenDialog.FileName.empty()) {
      SaveConfigFile(OpenDialog.FileName, {});
      return;
    }
    // The exclamation sound, although the box shows the error icon; the box
    // itself makes no sound.
    auto& dialogs = ui::Application::Instance().dialogs();
    dialogs.Beep();
    dialogs.ShowMessage(Utf8(design::kMessageTitle), Utf8(design::kNoConfigFileMessage));
  });
}

std::int32_t TMainForm::Value(std::size_t row) const {
  QWidget* control = settingControls_.at(row);
  if (auto* box = qobject_cast<QCheckBox*>(control)) return box->isChecked() ? 1 : 0;
  if (auto* group = qobject_cast<ui::RadioGroup*>(control)) return group->ItemIndex();
  if (auto* upDown = qobject_cast<ui::UpDown*>(control)) return upDown->Position();
  if (auto* slider = qobject_cast<QSlider*>(control)) return slider->value();
  return 0;
}

void TMainForm::SetValue(std::size_t row, std::int32_t value) {
  QWidget* control = settingControls_.at(row);
  if (auto* box = qobject_cast<QCheckBox*>(control)) {
    box->setChecked(value != 0);
  } else if (auto* group = qobject_cast<ui::RadioGroup*>(control)) {
    group->SetItemIndex(value);
  } else if (auto* upDown = qobject_cast<ui::UpDown*>(control)) {
    upDown->SetPosition(value);
  } else if (auto* slider = qobject_cast<QSlider*>(control)) {
    slider->setValue(value);
  }
}

std::string TMainForm::Text(std::size_t row) const {
  auto* edit = qobject_cast<ui::NameEdit*>(settingControls_.at(row));
  return edit != nullptr ? edit->Bytes() : std::string();
}

void TMainForm::SetText(std::size_t row, std::string_view text) {
  if (auto* edit = qobject_cast<ui::NameEdit*>(settingControls_.at(row))) edit->SetBytes(text);
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
  // Esc neither closes the window nor clicks a button.
  if (event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // A focused button would take Shift/Ctrl/Alt+Enter as a click; only a plain
  // Enter clicks.
  if (event->type() == QEvent::KeyPress &&
      (watched == SetConfigFileNameButton || watched == SaveConfigFileButton)) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (IsEnterKey(key) && modifiers != Qt::NoModifier) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // Closing asks nothing and ends the run loop.
  event->accept();
  hide();
  auto& application = ui::Application::Instance();
  if (!application.TerminateRequested()) application.Terminate();
}

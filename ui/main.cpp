#include "ui/main.h"

#include <exception>
#include <optional>
#include <stdexcept>

#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "config/config_file.h"
#include "design/window.h"
#include "platform/locale.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/radio_group.h"

namespace {

using ui::Utf8;

// Shows any error an action raises; nothing reaches Qt's event loop. The
// program throws only std::exception and its kin; anything else a library
// might throw is shown as well, with nothing to say but that the action failed.
template <typename Action>
void ShowingErrors(Action&& action) {
  try {
    action();
  } catch (const std::exception& error) {
    ui::Application::Instance().ShowException(error);
  } catch (...) {
    ui::Application::Instance().ShowException(std::runtime_error(""));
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
  // A Japanese window font covers every fixed text of the window, so the
  // controls need no fallback fonts, whose lookup is a large part of start-up.
  // Only the name field, which shows whatever the user or a file puts there,
  // keeps them; without a Japanese face every control keeps them.
  QFont windowFont = font();
  if (ui::WindowFontCoversJapanese()) windowFont.setStyleStrategy(QFont::NoFontMerging);
  setFont(windowFont);
  CreateControls();
  FormCreate(this);
}

TMainForm::~TMainForm() = default;

void TMainForm::CreateControls() {
  QWidget* lastFocus = nullptr;
  ui::Preceding before;
  for (const design::Component& part : design::kLayout) {
    QWidget* parent = part.parent.empty() ? this : findChild<QWidget*>(Utf8(part.parent));
    const ui::ControlAdapter& adapter = ui::AdapterFor(part.kind);
    QWidget* widget = adapter.Create(part, parent, before);
    widget->setObjectName(Utf8(part.name));
    adapter.Place(widget, part);
    widget->setAccessibleName(adapter.AccessibleName(part, parent, before));
    ui::SetHint(widget, Utf8(part.hint));
    adapter.Remember(widget, part, before);
    if (part.setting) settingControls_[config::IndexOf(*part.setting)] = widget;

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
  for (QPushButton* button : {SetConfigFileNameButton, SaveConfigFileButton}) button->installEventFilter(this);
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
  activateWindow();
}

void TMainForm::LoadConfigFile(const std::string& FileName) {
  setWindowTitle(BaseCaption + QStringLiteral(" - ") +
                 QFile::decodeName(QByteArray::fromStdString(OpenDialog.FileName)));
  config::LoadConfigFile(FileName, *this, platform::DecimalSeparator());
}

void TMainForm::SaveConfigFile(const std::string& FileName, config::SaveMode mode, std::string_view PlayerName) {
  config::SaveConfigFile(FileName, mode, PlayerName, *this, platform::DecimalSeparator());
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
      SaveConfigFile(OpenDialog.FileName, config::SaveMode::Full);
      return;
    }
    // The exclamation sound, although the box shows the error icon; the box
    // itself makes no sound.
    auto& dialogs = ui::Application::Instance().dialogs();
    dialogs.Beep();
    dialogs.ShowMessage(Utf8(design::kMessageTitle), Utf8(design::kNoConfigFileMessage));
  });
}

namespace {

const ui::ControlAdapter& AdapterOf(config::SettingId id) {
  return ui::AdapterFor(design::KindOf(config::SettingOf(id).encoding));
}

}  // namespace

std::int32_t TMainForm::Value(config::SettingId id) const { return AdapterOf(id).Value(ControlOf(id)); }

void TMainForm::SetValue(config::SettingId id, std::int32_t value) { AdapterOf(id).SetValue(ControlOf(id), value); }

std::string TMainForm::Text(config::SettingId id) const { return AdapterOf(id).Text(ControlOf(id)); }

void TMainForm::SetText(config::SettingId id, std::string_view text) { AdapterOf(id).SetText(ControlOf(id), text); }

void TMainForm::keyPressEvent(QKeyEvent* event) {
  // Esc neither closes the window nor clicks a button.
  if (event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  // QDialog clicks the default button on keypad Enter whatever else is held;
  // only a plain Enter, on either key, may click.
  if (IsEnterKey(event) && (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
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

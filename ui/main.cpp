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
#include "platform/errors.h"
#include "platform/locale.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/name_edit.h"
#include "ui/radio_group.h"
#include "ui/up_down.h"

namespace {

enum class Kind { GroupBox, Label, Edit, NameEdit, UpDown, CheckBox, RadioGroup, TrackBar, Button };

// One component of the window as designed. Left/Top are relative to the
// parent's client area. An up-down sits against the edit just before it.
struct Component {
  Kind kind;
  const char* name;
  const char* parent;  // nullptr: the window
  int left, top, width, height;
  const char* caption;
  const char* hint;
  std::array<const char*, 4> items{};  // radio group items, in index order
};

// In Tab order: a group box's children follow it, and the focus chain is this
// order of the controls that take focus.
constexpr Component kLayout[] = {
    {Kind::GroupBox, "PlayerGroupBox", nullptr, 8, 8, 185, 49, "プレイヤー", ""},
    {Kind::Label, "nameLabel", "PlayerGroupBox", 8, 20, 24, 12, "名前", ""},
    {Kind::NameEdit, "nameEdit", "PlayerGroupBox", 40, 16, 137, 20, "",
     "プレイヤーの名前(全角12/半角24文字まで)"},

    {Kind::GroupBox, "MouseGroupBox", nullptr, 8, 64, 185, 81, "マウス", ""},
    {Kind::Label, "mousesensitivityLabel", "MouseGroupBox", 8, 20, 24, 12, "感度", ""},
    {Kind::Edit, "mousesensitivityEdit", "MouseGroupBox", 40, 16, 33, 20, "", "マウス操作の感度"},
    {Kind::UpDown, "mousesensitivityUpDown", "MouseGroupBox", 73, 16, 15, 20, "", "100"},
    {Kind::CheckBox, "mousevreverseCheckBox", "MouseGroupBox", 8, 40, 81, 17, "上下反転",
     "マウス操作の上下を反転する"},
    {Kind::CheckBox, "middle2viewCheckBox", "MouseGroupBox", 8, 56, 97, 17, "中ボタン有効",
     "マウス中ボタン(ホイールボタン)で一人称/三人称を切り替えるかどうか"},

    {Kind::GroupBox, "ViewGroupBox", nullptr, 8, 152, 185, 65, "視点", ""},
    {Kind::Label, "eyeheightLabel", "ViewGroupBox", 8, 20, 21, 12, "高さ", ""},
    {Kind::Edit, "eyeheightEdit", "ViewGroupBox", 40, 16, 33, 20, "", "視点の高さ"},
    {Kind::UpDown, "eyeheightUpDown", "ViewGroupBox", 73, 16, 15, 20, "", "視点の高さ"},
    {Kind::CheckBox, "birdeyeCheckBox", "ViewGroupBox", 8, 40, 41, 17, "鳥", "上空からの視点にする"},

    {Kind::GroupBox, "EnvGroupBox", nullptr, 200, 8, 185, 73, "描画", ""},
    {Kind::CheckBox, "lightsCheckBox", "EnvGroupBox", 8, 16, 49, 17, "光源",
     "プレイヤーに対して光源の処理をする"},
    {Kind::CheckBox, "shadowCheckBox", "EnvGroupBox", 8, 32, 41, 17, "影", "プレイヤーに影を付ける"},
    {Kind::CheckBox, "softshadowCheckBox", "EnvGroupBox", 8, 48, 81, 17, "影ソフト化", "影をなめらかにする"},

    {Kind::GroupBox, "InfoGroupBox", nullptr, 200, 88, 185, 193, "表示", ""},
    {Kind::CheckBox, "headinfoCheckBox", "InfoGroupBox", 8, 16, 137, 17, "プレイヤー名/背番号",
     "他のプレイヤーの頭上に名前と背番号を表示する"},
    {Kind::CheckBox, "owninfoCheckBox", "InfoGroupBox", 8, 32, 121, 17, "自プレイヤー情報",
     "レーダーの上(下)に自分の名前と背番号を表示する"},
    {Kind::CheckBox, "ballmarkCheckBox", "InfoGroupBox", 8, 48, 97, 17, "ボールマーク",
     "ボールの上にマークを表示する"},
    {Kind::CheckBox, "vssmarkCheckBox", "InfoGroupBox", 8, 64, 81, 17, "VSSマーク",
     "VSSを使用したプレイヤーの頭上にマークを表示する"},
    {Kind::CheckBox, "rader_activityCheckBox", "InfoGroupBox", 8, 80, 73, 17, "レーダー",
     "レーダーを表示する"},
    {Kind::RadioGroup, "raderposRadioGroup", "InfoGroupBox", 8, 96, 169, 49, "レーダー位置",
     "レーダーを表示する画面上の位置", {"左 - 上", "左 - 下", "右 - 上", "右 - 下"}},
    {Kind::RadioGroup, "balltypeRadioGroup", "InfoGroupBox", 8, 152, 169, 33, "ボールタイプ",
     "ボールの種類(カラーリングの違いのみ)", {"黄", "黒"}},

    {Kind::GroupBox, "SoundGroupBox", nullptr, 392, 8, 185, 273, "サウンド", ""},
    {Kind::Label, "volume_masterLabel", "SoundGroupBox", 8, 20, 43, 12, "マスター", ""},
    {Kind::TrackBar, "volume_masterTrackBar", "SoundGroupBox", 8, 32, 169, 17, "", "マスターボリューム"},
    {Kind::Label, "volume_bgmLabel", "SoundGroupBox", 8, 52, 25, 12, "BGM", ""},
    {Kind::TrackBar, "volume_bgmTrackBar", "SoundGroupBox", 8, 64, 169, 17, "", "BGMのボリューム"},
    {Kind::Label, "volume_announceLabel", "SoundGroupBox", 8, 84, 54, 12, "アナウンス", ""},
    {Kind::TrackBar, "volume_announceTrackBar", "SoundGroupBox", 8, 96, 169, 17, "",
     "アナウンス等のボリューム"},
    {Kind::Label, "volume_vssLabel", "SoundGroupBox", 8, 116, 22, 12, "VSS", ""},
    {Kind::TrackBar, "volume_vssTrackBar", "SoundGroupBox", 8, 128, 169, 17, "", "VSSのボリューム"},
    {Kind::Label, "volume_envLabel", "SoundGroupBox", 8, 148, 24, 12, "観客", ""},
    {Kind::TrackBar, "volume_envTrackBar", "SoundGroupBox", 8, 160, 169, 17, "", "観客の声等のボリューム"},
    {Kind::Label, "volume_meLabel", "SoundGroupBox", 8, 180, 67, 12, "自プレイヤー", ""},
    {Kind::TrackBar, "volume_meTrackBar", "SoundGroupBox", 8, 192, 169, 17, "",
     "自プレイヤーが発する音のボリューム"},
    {Kind::Label, "volume_othersLabel", "SoundGroupBox", 8, 212, 67, 12, "他プレイヤー", ""},
    {Kind::TrackBar, "volume_othersTrackBar", "SoundGroupBox", 8, 224, 169, 17, "",
     "他プレイヤーが発する音のボリューム"},
    {Kind::CheckBox, "_3dsoundCheckBox", "SoundGroupBox", 8, 248, 169, 17, "3Dサウンド有効",
     "3Dサウンドを使用"},

    {Kind::Button, "SetConfigFileNameButton", nullptr, 8, 224, 105, 25, ".cfgファイル名変更",
     "config.cfgの場所を指定する"},
    {Kind::Button, "SaveConfigFileButton", nullptr, 8, 256, 105, 25, "設定書き込み",
     "設定した内容をconfig.cfgに書き込む"},
    {Kind::GroupBox, "HintGroupBox", nullptr, 8, 288, 569, 41, "説明", ""},
};

const QString kNoConfigFileMessage = QString::fromUtf8(".cfgファイル無指定");
const QString kMessageTitle = QString::fromUtf8("エラー");

const config::Setting* SettingOf(std::string_view control) {
  for (const auto& setting : config::kSettings) {
    if (setting.control == control) return &setting;
  }
  return nullptr;
}

QSlider* CreateTrackBar(const config::Setting& setting, QWidget* parent) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setRange(setting.min, setting.max);
  slider->setPageStep(10);
  slider->setSingleStep(1);
  slider->setTickInterval(10);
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
QString AccessibleName(const Component& part, const QString& lastLabel, const QWidget* parent) {
  switch (part.kind) {
    case Kind::Edit:
    case Kind::NameEdit:
    case Kind::TrackBar:
      return lastLabel;
    case Kind::UpDown:
      return static_cast<const QGroupBox*>(parent)->title();
    default:
      return QString::fromUtf8(part.caption);
  }
}

bool IsEnterKey(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

}  // namespace

TMainForm::TMainForm(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("Ferrowick Config Editor"));
  setFixedSize(584, 342);
  // Shown where it stands: a dialog that was never moved would centre itself.
  move(382, 107);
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
  for (const Component& part : kLayout) {
    QWidget* parent = part.parent != nullptr ? findChild<QWidget*>(QString::fromUtf8(part.parent)) : this;
    const QString caption = QString::fromUtf8(part.caption);
    const config::Setting* setting = SettingOf(part.name);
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
        lastEdit = new QLineEdit(parent);
        widget = lastEdit;
        break;
      case Kind::NameEdit:
        nameEdit = new ui::NameEdit(config::kPlayerNameMaxBytes, parent);
        nameEdit->SetBytes(config::kDesignPlayerName);
        widget = nameEdit;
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
        for (const char* item : part.items) {
          if (item != nullptr) items.append(QString::fromUtf8(item));
        }
        auto* group = new ui::RadioGroup(caption, items, 2, parent);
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
    widget->setObjectName(QString::fromUtf8(part.name));
    widget->setGeometry(part.left, part.top, part.width, part.height);
    // A label sizes itself to its caption; where the substitute font sets a
    // caption wider than the design allows, it grows rather than cuts it.
    if (part.kind == Kind::Label) {
      widget->resize(std::max(part.width, widget->sizeHint().width()), part.height);
    }
    widget->setAccessibleName(AccessibleName(part, lastLabel, parent));
    ui::SetHint(widget, QString::fromUtf8(part.hint));
    if (setting != nullptr) settingControls_[setting - config::kSettings.data()] = widget;

    // The focus chain follows the table; a radio group offers its items.
    QList<QWidget*> stops{widget};
    if (auto* group = qobject_cast<ui::RadioGroup*>(widget)) {
      stops.clear();
      for (QWidget* button : group->Buttons()) stops.append(button);
    }
    for (QWidget* stop : stops) {
      if (stop->focusPolicy() == Qt::NoFocus) continue;
      if (lastFocus != nullptr) setTabOrder(lastFocus, stop);
      lastFocus = stop;
    }
  }

  SetConfigFileNameButton = findChild<QPushButton*>(QStringLiteral("SetConfigFileNameButton"));
  SaveConfigFileButton = findChild<QPushButton*>(QStringLiteral("SaveConfigFileButton"));
  SaveConfigFileButton->setDefault(true);
  connect(SetConfigFileNameButton, &QPushButton::clicked, this,
          [this] { SetConfigFileNameButtonClick(SetConfigFileNameButton); });
  connect(SaveConfigFileButton, &QPushButton::clicked, this,
          [this] { SaveConfigFileButtonClick(SaveConfigFileButton); });

  // The description line: one line sized to its text, cut off at the frame.
  auto* hintBox = findChild<QGroupBox*>(QStringLiteral("HintGroupBox"));
  HintLabel = new QLabel(hintBox);
  HintLabel->setObjectName(QStringLiteral("HintLabel"));
  HintLabel->setGeometry(8, 20, 4, 12);
  HintLabel->setWordWrap(false);
  HintLabel->setFont(font());
  HintLabel->setAutoFillBackground(true);
  HintLabel->setPalette(palette());

  nameEdit->setFocus();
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
    dialogs.ShowMessage(kMessageTitle, kNoConfigFileMessage);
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
  return settingControls_.at(row) == nameEdit ? nameEdit->Bytes() : std::string();
}

void TMainForm::SetText(std::size_t row, std::string_view text) {
  if (settingControls_.at(row) == nameEdit) nameEdit->SetBytes(text);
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

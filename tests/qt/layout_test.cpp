// The window as designed: every component's kind, parent, place, caption and
// hint, checked against a table typed from the design, and the properties
// that shape the window's look and its controls' ranges.

#include <algorithm>

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

#include "design/text_rules.h"
#include "qt/radio_group.h"
#include "qt/window_style.h"
#include "qt/up_down.h"
#include "window_test_support.h"

namespace {

using qt_test::Child;

// One designed component: left and top are relative to its parent widget, and hint is the short
// form that design::GetLongHint expands before it is compared.
struct Designed {
  const char* name;
  const char* kind;    // class name the component is, or derives from
  const char* parent;  // "MainForm" for the window
  int left, top, width, height;
  const char* caption;
  const char* hint;
};

// Group boxes and the two buttons sit on the window ("MainForm"); each control's parent is its
// group box, and HintLabel lives in HintGroupBox.
const Designed kDesign[] = {
    {"PlayerGroupBox", "QGroupBox", "MainForm", 8, 8, 185, 49, "プレイヤー", ""},
    {"MouseGroupBox", "QGroupBox", "MainForm", 8, 64, 185, 81, "マウス", ""},
    {"ViewGroupBox", "QGroupBox", "MainForm", 8, 152, 185, 65, "視点", ""},
    {"EnvGroupBox", "QGroupBox", "MainForm", 200, 8, 185, 73, "描画", ""},
    {"InfoGroupBox", "QGroupBox", "MainForm", 200, 88, 185, 193, "表示", ""},
    {"SoundGroupBox", "QGroupBox", "MainForm", 392, 8, 185, 273, "サウンド", ""},
    {"SetConfigFileNameButton", "QPushButton", "MainForm", 8, 224, 105, 25, ".cfgファイル名変更",
     "config.cfgの場所を指定する"},
    {"SaveConfigFileButton", "QPushButton", "MainForm", 8, 256, 105, 25, "設定書き込み",
     "設定した内容をconfig.cfgに書き込む"},
    {"HintGroupBox", "QGroupBox", "MainForm", 8, 288, 569, 41, "説明", ""},

    {"nameLabel", "QLabel", "PlayerGroupBox", 8, 20, 24, 12, "名前", ""},
    {"nameEdit", "QLineEdit", "PlayerGroupBox", 40, 16, 137, 20, "", "プレイヤーの名前(全角12/半角24文字まで)"},

    {"mousesensitivityLabel", "QLabel", "MouseGroupBox", 8, 20, 24, 12, "感度", ""},
    {"mousesensitivityEdit", "QLineEdit", "MouseGroupBox", 40, 16, 33, 20, "", "マウス操作の感度"},
    {"mousesensitivityUpDown", "qt::UpDown", "MouseGroupBox", 73, 16, 15, 20, "", "100"},
    {"mousevreverseCheckBox", "QCheckBox", "MouseGroupBox", 8, 40, 81, 17, "上下反転", "マウス操作の上下を反転する"},
    {"middle2viewCheckBox", "QCheckBox", "MouseGroupBox", 8, 56, 97, 17, "中ボタン有効",
     "マウス中ボタン(ホイールボタン)で一人称/三人称を切り替えるかどうか"},

    {"eyeheightLabel", "QLabel", "ViewGroupBox", 8, 20, 21, 12, "高さ", ""},
    {"eyeheightEdit", "QLineEdit", "ViewGroupBox", 40, 16, 33, 20, "", "視点の高さ"},
    {"eyeheightUpDown", "qt::UpDown", "ViewGroupBox", 73, 16, 15, 20, "", "視点の高さ"},
    {"birdeyeCheckBox", "QCheckBox", "ViewGroupBox", 8, 40, 41, 17, "鳥", "上空からの視点にする"},

    {"lightsCheckBox", "QCheckBox", "EnvGroupBox", 8, 16, 49, 17, "光源", "プレイヤーに対して光源の処理をする"},
    {"shadowCheckBox", "QCheckBox", "EnvGroupBox", 8, 32, 41, 17, "影", "プレイヤーに影を付ける"},
    {"softshadowCheckBox", "QCheckBox", "EnvGroupBox", 8, 48, 81, 17, "影ソフト化", "影をなめらかにする"},

    {"headinfoCheckBox", "QCheckBox", "InfoGroupBox", 8, 16, 137, 17, "プレイヤー名/背番号",
     "他のプレイヤーの頭上に名前と背番号を表示する"},
    {"owninfoCheckBox", "QCheckBox", "InfoGroupBox", 8, 32, 121, 17, "自プレイヤー情報",
     "レーダーの上(下)に自分の名前と背番号を表示する"},
    {"ballmarkCheckBox", "QCheckBox", "InfoGroupBox", 8, 48, 97, 17, "ボールマーク", "ボールの上にマークを表示する"},
    {"vssmarkCheckBox", "QCheckBox", "InfoGroupBox", 8, 64, 81, 17, "VSSマーク",
     "VSSを使用したプレイヤーの頭上にマークを表示する"},
    {"rader_activityCheckBox", "QCheckBox", "InfoGroupBox", 8, 80, 73, 17, "レーダー", "レーダーを表示する"},
    {"raderposRadioGroup", "qt::RadioGroup", "InfoGroupBox", 8, 96, 169, 49, "レーダー位置",
     "レーダーを表示する画面上の位置"},
    {"balltypeRadioGroup", "qt::RadioGroup", "InfoGroupBox", 8, 152, 169, 33, "ボールタイプ",
     "ボールの種類(カラーリングの違いのみ)"},

    {"volume_masterLabel", "QLabel", "SoundGroupBox", 8, 20, 43, 12, "マスター", ""},
    {"volume_bgmLabel", "QLabel", "SoundGroupBox", 8, 52, 25, 12, "BGM", ""},
    {"volume_announceLabel", "QLabel", "SoundGroupBox", 8, 84, 54, 12, "アナウンス", ""},
    {"volume_vssLabel", "QLabel", "SoundGroupBox", 8, 116, 22, 12, "VSS", ""},
    {"volume_envLabel", "QLabel", "SoundGroupBox", 8, 148, 24, 12, "観客", ""},
    {"volume_meLabel", "QLabel", "SoundGroupBox", 8, 180, 67, 12, "自プレイヤー", ""},
    {"volume_othersLabel", "QLabel", "SoundGroupBox", 8, 212, 67, 12, "他プレイヤー", ""},
    {"volume_masterTrackBar", "QSlider", "SoundGroupBox", 8, 32, 169, 17, "", "マスターボリューム"},
    {"volume_bgmTrackBar", "QSlider", "SoundGroupBox", 8, 64, 169, 17, "", "BGMのボリューム"},
    {"volume_announceTrackBar", "QSlider", "SoundGroupBox", 8, 96, 169, 17, "", "アナウンス等のボリューム"},
    {"volume_vssTrackBar", "QSlider", "SoundGroupBox", 8, 128, 169, 17, "", "VSSのボリューム"},
    {"volume_envTrackBar", "QSlider", "SoundGroupBox", 8, 160, 169, 17, "", "観客の声等のボリューム"},
    {"volume_meTrackBar", "QSlider", "SoundGroupBox", 8, 192, 169, 17, "", "自プレイヤーが発する音のボリューム"},
    {"volume_othersTrackBar", "QSlider", "SoundGroupBox", 8, 224, 169, 17, "", "他プレイヤーが発する音のボリューム"},
    {"_3dsoundCheckBox", "QCheckBox", "SoundGroupBox", 8, 248, 169, 17, "3Dサウンド有効", "3Dサウンドを使用"},

    {"HintLabel", "QLabel", "HintGroupBox", 8, 20, 4, 12, "", ""},
};

// Group boxes give their title, labels their text, and any button (check box, radio item, push
// button) its text; line edits, sliders and up-downs get "", matching the empty captions in
// kDesign.
QString CaptionOf(const QWidget* widget) {
  if (auto* box = qobject_cast<const QGroupBox*>(widget)) return box->title();
  if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  return {};
}

// The form is not shown, so geometry is the value set at construction.
TEST(MainWindowLayout, EveryComponentHasItsKindParentPlaceCaptionAndHint) {
  qt::TMainForm form;
  for (const Designed& row : kDesign) {
    SCOPED_TRACE(row.name);
    const QWidget* widget = Child(form, row.name);
    // inherits accepts the class itself or any base, so "QLabel" also matches a class derived from
    // it; the real class name is printed on failure.
    EXPECT_TRUE(widget->inherits(row.kind)) << widget->metaObject()->className();
    // Guards the parent dereference on the next line.
    ASSERT_NE(widget->parentWidget(), nullptr);
    EXPECT_EQ(widget->parentWidget()->objectName().toStdString(), row.parent);
    // A label grows only where the font would cut its caption.
    const int width = qobject_cast<const QLabel*>(widget) != nullptr && !CaptionOf(widget).isEmpty()
                          ? std::max(row.width, widget->sizeHint().width())
                          : row.width;
    // For a captioned label the expected width is the larger of the design width and the font's
    // need: a 24-wide design with a sizeHint of 26 expects 26. HintLabel has no caption, so it
    // stays 4.
    EXPECT_EQ(widget->geometry(), QRect(row.left, row.top, width, row.height));
    EXPECT_EQ(CaptionOf(widget).toStdString(), row.caption);
    // The description is checked as an accessible description, after GetLongHint expansion of the
    // table's short hint.
    EXPECT_EQ(widget->accessibleDescription().toStdString(), design::GetLongHint(row.hint));
  }
}

// Check boxes 16 pixels apart and 17 high touch by design; a label that grew
// for its caption must still clear its neighbours.
TEST(MainWindowLayout, NoCaptionIsCutAndNoLabelCoversAControl) {
  qt::TMainForm form;
  // Shown so that size hints and geometry are settled.
  form.show();
  for (const QWidget* widget : form.findChildren<QWidget*>()) {
    // Group boxes and push buttons are left out of the width check; every other captioned widget
    // must be at least as wide as its size hint.
    if (CaptionOf(widget).isEmpty() || qobject_cast<const QGroupBox*>(widget) != nullptr ||
        qobject_cast<const QPushButton*>(widget) != nullptr) {
      continue;
    }
    SCOPED_TRACE(CaptionOf(widget).toStdString());
    EXPECT_LE(widget->sizeHint().width(), widget->width());
  }
  for (const QLabel* label : form.findChildren<QLabel*>()) {
    // Only a label's direct siblings are compared, since geometry is relative to the shared
    // parent.
    for (const QWidget* sibling : label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (sibling == label) continue;
      EXPECT_FALSE(label->geometry().intersects(sibling->geometry()))
          << label->objectName().toStdString() << " and " << sibling->objectName().toStdString();
    }
  }
}

// Hints reach the user through the description line only, so no tooltip may be set; no '&' in any
// caption means no keyboard mnemonic.
TEST(MainWindowLayout, NoWidgetShowsAToolTipOrCarriesAnAccelerator) {
  qt::TMainForm form;
  for (const QWidget* widget : form.findChildren<QWidget*>()) {
    SCOPED_TRACE(widget->objectName().toStdString());
    EXPECT_TRUE(widget->toolTip().isEmpty());
    EXPECT_FALSE(CaptionOf(widget).contains(QLatin1Char('&')));
  }
}

TEST(MainWindowLayout, WindowIsFixedWithMinimizeButNoMaximize) {
  qt::TMainForm form;
  EXPECT_EQ(form.windowTitle().toStdString(), "Ferrowick Config Editor");
  EXPECT_EQ(QString::fromStdString(form.BaseCaption), form.windowTitle());
  // Size, minimum and maximum are equal, so the window cannot be resized.
  EXPECT_EQ(form.size(), QSize(584, 342));
  EXPECT_EQ(form.minimumSize(), QSize(584, 342));
  EXPECT_EQ(form.maximumSize(), QSize(584, 342));
  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  // Construction alone must not show the window or put text on the description line.
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(Child<QLabel>(form, "HintLabel")->text().isEmpty());
}

TEST(MainWindowLayout, StaysAtItsDesignPlaceWhenShownWithoutOne) {
  qt::TMainForm form;
  EXPECT_EQ(form.pos(), QPoint(382, 107));
  // A config path that cannot exist is set before ShowMainForm.
  form.OpenDialog.FileName = "/nonexistent/folder/none.cfg";
  form.ShowMainForm();
  EXPECT_EQ(form.pos(), QPoint(382, 107));  // a dialog would centre itself
}

TEST(MainWindowLayout, LooksLikeTheDesign) {
  qt::TMainForm form;
  // The application style must be qt::WindowStyle, whose base style is fusion; the window
  // background uses the button colour.
  const auto* style = dynamic_cast<const qt::WindowStyle*>(QApplication::style());
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->baseStyle()->name(), QStringLiteral("fusion"));
  EXPECT_EQ(form.palette().color(QPalette::Window), form.palette().color(QPalette::Button));
  // QFontInfo reports the font actually resolved, so this fails when the family is not installed.
  const QFontInfo font(form.font());
  EXPECT_EQ(font.family().toStdString(), "IPAPGothic");
  EXPECT_EQ(font.pixelSize(), 12);
  const auto* hintLabel = Child<QLabel>(form, "HintLabel");
  EXPECT_EQ(QFontInfo(hintLabel->font()).family().toStdString(), "IPAPGothic");
  // The label paints its own background, and a long hint stays on one line rather than wrapping.
  EXPECT_TRUE(hintLabel->autoFillBackground());
  EXPECT_FALSE(hintLabel->wordWrap());
}

TEST(MainWindowLayout, OnlyTheWriteButtonIsTheDefault) {
  qt::TMainForm form;
  EXPECT_TRUE(Child<QPushButton>(form, "SaveConfigFileButton")->isDefault());
  EXPECT_FALSE(Child<QPushButton>(form, "SetConfigFileNameButton")->isDefault());
}

TEST(MainWindowLayout, ControlsStartAtTheirDesignValues) {
  qt::TMainForm form;
  // Every setting is checked through the form: the text setting starts as "Player", every other
  // one at its designValue.
  for (const config::Setting& setting : config::kSettings) {
    const config::SettingId row = setting.id;
    SCOPED_TRACE(std::string(setting.key));
    if (setting.encoding == config::Encoding::Text) {
      EXPECT_EQ(form.Text(row), "Player");
    } else {
      EXPECT_EQ(form.Value(row), setting.designValue);
    }
  }
  // The edits show the same starting values as text, and radar item 3 (右 - 下) is the checked one.
  EXPECT_EQ(Child<QLineEdit>(form, "nameEdit")->text().toStdString(), "Player");
  EXPECT_EQ(Child<QLineEdit>(form, "mousesensitivityEdit")->text().toStdString(), "100");
  EXPECT_EQ(Child<QLineEdit>(form, "eyeheightEdit")->text().toStdString(), "130");
  EXPECT_TRUE(qt_test::RadioItems(form, "raderposRadioGroup")[3]->isChecked());
}

TEST(MainWindowLayout, TrackBarsRunFrom0To100InStepsOf1And10WithTicksBelow) {
  qt::TMainForm form;
  // The seven volume sliders share one range, step sizes and tick layout.
  for (const char* name : {"volume_masterTrackBar", "volume_bgmTrackBar", "volume_announceTrackBar",
                           "volume_vssTrackBar", "volume_envTrackBar", "volume_meTrackBar", "volume_othersTrackBar"}) {
    SCOPED_TRACE(name);
    const auto* slider = Child<QSlider>(form, name);
    EXPECT_EQ(slider->orientation(), Qt::Horizontal);
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 100);
    EXPECT_EQ(slider->singleStep(), 1);
    EXPECT_EQ(slider->pageStep(), 10);
    EXPECT_EQ(slider->tickInterval(), 10);
    EXPECT_EQ(slider->tickPosition(), QSlider::TicksBelow);
  }
}

TEST(MainWindowLayout, CheckBoxesHaveNoThirdState) {
  qt::TMainForm form;
  // No check box may offer a third state.
  for (const QCheckBox* box : form.findChildren<QCheckBox*>()) {
    SCOPED_TRACE(box->objectName().toStdString());
    EXPECT_FALSE(box->isTristate());
  }
}

TEST(MainWindowLayout, RadioItemsFillColumnsTopToBottomAndCarryNoHints) {
  qt::TMainForm form;
  // Before show the items have no final place, so every position check below would be meaningless.
  form.show();  // items are placed when their group first gets its size
  const auto& radar = qt_test::RadioItems(form, "raderposRadioGroup");
  ASSERT_EQ(radar.size(), 4);
  const char* radarItems[] = {"左 - 上", "左 - 下", "右 - 上", "右 - 下"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(radar[i]->text().toStdString(), radarItems[i]);
  // 左 - 下 under 左 - 上, 右 - 上 right of it, 右 - 下 diagonal.
  EXPECT_EQ(radar[1]->x(), radar[0]->x());
  EXPECT_GT(radar[1]->y(), radar[0]->y());
  EXPECT_EQ(radar[2]->y(), radar[0]->y());
  EXPECT_GT(radar[2]->x(), radar[0]->x());
  EXPECT_EQ(radar[3]->pos(), QPoint(radar[2]->x(), radar[1]->y()));

  const auto& ball = qt_test::RadioItems(form, "balltypeRadioGroup");
  ASSERT_EQ(ball.size(), 2);
  EXPECT_EQ(ball[0]->text().toStdString(), "黄");
  EXPECT_EQ(ball[1]->text().toStdString(), "黒");
  // The two ball items sit side by side in one row.
  EXPECT_EQ(ball[1]->y(), ball[0]->y());
  EXPECT_GT(ball[1]->x(), ball[0]->x());

  // Items of both groups together.
  for (const auto* item : radar + ball) {
    SCOPED_TRACE(item->text().toStdString());
    // Inside the group's frame, below its caption.
    const QRect frame = item->parentWidget()->rect();
    EXPECT_TRUE(frame.contains(item->geometry())) << item->geometry().y();
    // 12 pixels keeps each item below the group's caption.
    EXPECT_GE(item->y(), 12);
  }
}

// Edits and sliders take their label's caption, the up-downs their group box's title (マウス, 視点),
// the radio groups their own caption, and buttons their text.
TEST(MainWindowLayout, ScreenReadersGetANameForEveryControl) {
  qt::TMainForm form;
  const std::pair<const char*, const char*> kNames[] = {
      {"nameEdit", "名前"},
      {"mousesensitivityEdit", "感度"},
      {"mousesensitivityUpDown", "マウス"},
      {"eyeheightEdit", "高さ"},
      {"eyeheightUpDown", "視点"},
      {"raderposRadioGroup", "レーダー位置"},
      {"balltypeRadioGroup", "ボールタイプ"},
      {"volume_bgmTrackBar", "BGM"},
      {"volume_othersTrackBar", "他プレイヤー"},
      {"lightsCheckBox", "光源"},
      {"SaveConfigFileButton", "設定書き込み"},
  };
  for (const auto& [name, accessible] : kNames) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Child(form, name)->accessibleName().toStdString(), accessible);
  }
}

// Not only the named controls: the parts of a control (the arrows of an
// up-down, the radio items) are announced by name as well.
TEST(MainWindowLayout, ScreenReadersAnnounceEveryWidgetByName) {
  qt::TMainForm form;
  form.show();
  // Shown, so that the parts created on show, such as the radio items, are included.
  for (QWidget* widget : form.findChildren<QWidget*>()) {
    SCOPED_TRACE(widget->objectName().toStdString() + " " + widget->metaObject()->className());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    // ASSERT, because the next line dereferences the interface.
    ASSERT_NE(accessible, nullptr);
    EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty());
  }
}

// Neither the up-down nor its arrows take the focus, which is why kCycle lists no up-down.
TEST(MainWindowLayout, UpDownArrowsNeverTakeTheFocus) {
  qt::TMainForm form;
  for (const char* name : {"mousesensitivityUpDown", "eyeheightUpDown"}) {
    SCOPED_TRACE(name);
    auto* upDown = Child<qt::UpDown>(form, name);
    EXPECT_EQ(upDown->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(qt_test::Arrow(upDown, Qt::UpArrow)->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(qt_test::Arrow(upDown, Qt::DownArrow)->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(qt_test::Arrow(upDown, Qt::UpArrow)->autoRepeat());
    // The range is the setting's: 0 to 1000.
    upDown->SetPosition(-1);
    EXPECT_EQ(upDown->Position(), 0);
    upDown->SetPosition(1001);
    EXPECT_EQ(upDown->Position(), 1000);
  }
}

}  // namespace

// The keyboard: the Tab cycle (a radio group offers only its checked item),
// Shift+Tab backwards, the first focus, and what Enter and Esc click.

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "qt/radio_group.h"
#include "window_test_support.h"

namespace {

using qt_test::Child;

// The focused control's name; a radio item is named by its group and caption.
std::string FocusName() {
  // "(none)" keeps a lost focus visible as a mismatch in the compared names instead of
  // dereferencing null.
  const QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) return "(none)";
  // Radio items are named by their parent's object name and caption, the form used in kCycle, e.g.
  // "raderposRadioGroup:右 - 下".
  if (const auto* item = qobject_cast<const QRadioButton*>(focus)) {
    return (item->parentWidget()->objectName() + ":" + item->text()).toStdString();
  }
  return focus->objectName().toStdString();
}

// Returns steps + 1 names: the starting focus, then the focus after each key. With kCycle's 27
// entries, 26 presses give a list to compare with all of kCycle.
std::vector<std::string> WalkFocus(Qt::Key key, std::size_t steps) {
  std::vector<std::string> visited{FocusName()};
  for (std::size_t i = 0; i < steps; ++i) {
    // The key goes to whatever holds the focus now, so each press starts where the previous one
    // left off.
    QTest::keyClick(QApplication::focusWidget(), key);
    visited.push_back(FocusName());
  }
  return visited;
}

// The expected Tab order, starting and ending at nameEdit. Labels and up-down arrows never appear;
// each radio group appears once, as its checked item: 右 - 下 and 黄 at the start.
const std::vector<std::string> kCycle = {
    "nameEdit",
    "mousesensitivityEdit",
    "mousevreverseCheckBox",
    "middle2viewCheckBox",
    "eyeheightEdit",
    "birdeyeCheckBox",
    "lightsCheckBox",
    "shadowCheckBox",
    "softshadowCheckBox",
    "headinfoCheckBox",
    "owninfoCheckBox",
    "ballmarkCheckBox",
    "vssmarkCheckBox",
    "rader_activityCheckBox",
    "raderposRadioGroup:右 - 下",
    "balltypeRadioGroup:黄",
    "volume_masterTrackBar",
    "volume_bgmTrackBar",
    "volume_announceTrackBar",
    "volume_vssTrackBar",
    "volume_envTrackBar",
    "volume_meTrackBar",
    "volume_othersTrackBar",
    "_3dsoundCheckBox",
    "SetConfigFileNameButton",
    "SaveConfigFileButton",
    "nameEdit",
};

// Fixture that only shows the form; ShowAt's activation sets the first focus.
class Keyboard : public qt_test::WithFakeDialogs {
 protected:
  void SetUp() override { qt_test::ShowAt(form); }

  qt_test::ScriptedForm form{dialogs};
};

TEST_F(Keyboard, FirstActivationFocusesTheNameEdit) { EXPECT_EQ(FocusName(), "nameEdit"); }

TEST_F(Keyboard, TabWalksTheCycleAndShiftTabWalksItBack) {
  EXPECT_EQ(WalkFocus(Qt::Key_Tab, kCycle.size() - 1), kCycle);
  // The reversed cycle also starts and ends at nameEdit, which is where the forward walk left the
  // focus, so the backward walk can begin at once.
  const std::vector<std::string> backwards(kCycle.rbegin(), kCycle.rend());
  EXPECT_EQ(WalkFocus(Qt::Key_Backtab, kCycle.size() - 1), backwards);
}

TEST_F(Keyboard, TabStopsAtTheNewlyCheckedRadioItem) {
  // Checking item 1 (左 - 下) moves the group's Tab stop from the checked-by-default 右 - 下 to it.
  qt_test::RadioItems(form, "raderposRadioGroup")[1]->click();
  Child(form, "rader_activityCheckBox")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(FocusName(), "raderposRadioGroup:左 - 下");
}

// With SetItemIndex(-1) neither group has a checked item, so both are skipped in both directions:
// Tab from rader_activityCheckBox goes straight to the first track bar and Shift+Tab comes back.
TEST_F(Keyboard, TabPassesAGroupWithNothingSelected) {
  Child<qt::RadioGroup>(form, "raderposRadioGroup")->SetItemIndex(-1);
  Child<qt::RadioGroup>(form, "balltypeRadioGroup")->SetItemIndex(-1);
  Child(form, "rader_activityCheckBox")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(FocusName(), "volume_masterTrackBar");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(FocusName(), "rader_activityCheckBox");
}

// What Enter and Esc do, by focused control and modifiers: the write button
// without a file beeps and shows its message; the file button opens the dialog.
struct KeyCase {
  const char* name;
  const char* focus;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  // The exact calls the fake dialogs must record, in order; an empty list means the key clicked
  // nothing.
  std::vector<std::string> calls;
};

// The write button with no file set records a beep and then its message; the file button records
// an open call.
const std::vector<std::string> kWrite = {"beep", "message:エラー|.cfgファイル無指定"};
const std::vector<std::string> kOpen = {"open:"};

// Enter and keypad Enter click only with no modifier beyond the keypad flag; on the file button
// they open, on every other listed control they write. Shift, Ctrl or Alt, and Esc, click nothing.
const KeyCase kKeyCases[] = {
    {"enter in the name edit writes", "nameEdit", Qt::Key_Return, Qt::NoModifier, kWrite},
    {"keypad enter in the name edit writes", "nameEdit", Qt::Key_Enter, Qt::KeypadModifier, kWrite},
    {"enter on a check box writes", "lightsCheckBox", Qt::Key_Return, Qt::NoModifier, kWrite},
    {"enter on a track bar writes", "volume_bgmTrackBar", Qt::Key_Return, Qt::NoModifier, kWrite},
    {"enter on a numeric edit writes", "eyeheightEdit", Qt::Key_Return, Qt::NoModifier, kWrite},
    {"enter on the write button writes", "SaveConfigFileButton", Qt::Key_Return, Qt::NoModifier, kWrite},
    {"enter on the file button opens", "SetConfigFileNameButton", Qt::Key_Return, Qt::NoModifier, kOpen},
    {"shift enter clicks nothing", "nameEdit", Qt::Key_Return, Qt::ShiftModifier, {}},
    {"ctrl enter clicks nothing", "lightsCheckBox", Qt::Key_Return, Qt::ControlModifier, {}},
    {"alt enter clicks nothing", "nameEdit", Qt::Key_Return, Qt::AltModifier, {}},
    {"shift enter on the file button clicks nothing", "SetConfigFileNameButton", Qt::Key_Return, Qt::ShiftModifier, {}},
    {"ctrl enter on the write button clicks nothing", "SaveConfigFileButton", Qt::Key_Return, Qt::ControlModifier, {}},
    {"alt enter on the file button clicks nothing", "SetConfigFileNameButton", Qt::Key_Enter, Qt::AltModifier, {}},
    {"keypad enter on the file button opens", "SetConfigFileNameButton", Qt::Key_Enter, Qt::KeypadModifier, kOpen},
    {"keypad enter on the write button writes", "SaveConfigFileButton", Qt::Key_Enter, Qt::KeypadModifier, kWrite},
    {"shift keypad enter clicks nothing", "nameEdit", Qt::Key_Enter, Qt::KeypadModifier | Qt::ShiftModifier, {}},
    {"ctrl keypad enter clicks nothing", "lightsCheckBox", Qt::Key_Enter, Qt::KeypadModifier | Qt::ControlModifier, {}},
    {"alt keypad enter clicks nothing", "volume_bgmTrackBar", Qt::Key_Enter, Qt::KeypadModifier | Qt::AltModifier, {}},
    {"shift keypad enter on the write button clicks nothing",
     "SaveConfigFileButton",
     Qt::Key_Enter,
     Qt::KeypadModifier | Qt::ShiftModifier,
     {}},
    {"esc in the name edit clicks nothing", "nameEdit", Qt::Key_Escape, Qt::NoModifier, {}},
    {"esc on the file button clicks nothing", "SetConfigFileNameButton", Qt::Key_Escape, Qt::NoModifier, {}},
};

TEST_F(Keyboard, EnterClicksTheActiveButtonOnlyWithoutModifiersAndEscNothing) {
  for (const KeyCase& row : kKeyCases) {
    SCOPED_TRACE(row.name);
    // Cleared on every row, so a write always takes the no-file path and records kWrite instead of
    // saving, and each row sees only its own calls.
    form.OpenDialog.FileName.clear();
    dialogs.calls.clear();
    QWidget* focus = Child(form, row.focus);
    focus->setFocus();
    // ASSERT stops the test if the focus did not move, so no key is sent to the wrong control.
    ASSERT_EQ(QApplication::focusWidget(), focus);
    QTest::keyClick(focus, row.key, row.modifiers);
    EXPECT_EQ(dialogs.calls, row.calls);
    // No key, Esc included, may close the window.
    EXPECT_TRUE(form.isVisible());
  }
}

// The default frame sits on the focused push button and returns to the write button when the focus
// is elsewhere, which is why Enter on the file button opens and not writes.
TEST_F(Keyboard, TheDefaultFrameFollowsTheFocusedButton) {
  auto* fileButton = Child<QPushButton>(form, "SetConfigFileNameButton");
  auto* writeButton = Child<QPushButton>(form, "SaveConfigFileButton");
  fileButton->setFocus();
  EXPECT_TRUE(fileButton->isDefault());
  EXPECT_FALSE(writeButton->isDefault());
  Child(form, "nameEdit")->setFocus();
  EXPECT_TRUE(writeButton->isDefault());
  EXPECT_FALSE(fileButton->isDefault());
}

// Arrow keys move both the focus and the check: Up from item 3 (右 - 下) goes to item 2 (右 - 上), and
// Left from item 2 to item 0 (左 - 上), across the two columns.
TEST_F(Keyboard, ArrowKeysMoveTheSelectionWithinARadioGroup) {
  auto* group = Child<qt::RadioGroup>(form, "raderposRadioGroup");
  qt_test::RadioItems(form, "raderposRadioGroup")[3]->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  EXPECT_EQ(FocusName(), "raderposRadioGroup:右 - 上");
  EXPECT_EQ(group->ItemIndex(), 2);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
  EXPECT_EQ(FocusName(), "raderposRadioGroup:左 - 上");
  EXPECT_EQ(group->ItemIndex(), 0);
  // The newly selected item is the group's Tab stop.
  Child(form, "rader_activityCheckBox")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(FocusName(), "raderposRadioGroup:左 - 上");
}

}  // namespace

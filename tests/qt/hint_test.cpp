// The description line follows the pointer, never the focus: the first hint on
// the way up from the control under the pointer, taken once per loop pass;
// still while the open dialog or the exception display is up.

#include <QCursor>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "qt/radio_group.h"
#include "qt/up_down.h"
#include "window_test_support.h"

namespace {

using qt_test::Child;
using qt_test::RunLoopBriefly;

// Fixture that shows the scripted form and parks the pointer at kOutside, so every test starts
// with an empty description line and no hint taken from any control.
class HintLine : public qt_test::WithFakeDialogs {
 protected:
  void SetUp() override {
    qt_test::ShowAt(form);
    PointAt(kOutside);
  }

  // Moves the pointer and lets the loop take the hint.
  void PointAt(QPoint global) {
    // Moving the cursor alone changes nothing; the line is only updated when the loop runs a pass,
    // so every move is followed by RunLoopBriefly.
    QCursor::setPos(global);
    RunLoopBriefly();
  }
  // With the default {-1, -1} the pointer goes to the widget's centre; any other `at` is in the
  // widget's own coordinates and is mapped to a global point first.
  void PointAt(const QWidget* widget, QPoint at = {-1, -1}) {
    PointAt(widget->mapToGlobal(at == QPoint(-1, -1) ? widget->rect().center() : at));
  }
  // Looked up by object name on every call, so it reads what the form last put on the label, not a
  // cached copy.
  std::string Line() const { return Child<QLabel>(form, "HintLabel")->text().toStdString(); }

  // Global screen point that the tests treat as outside the shown window.
  static constexpr QPoint kOutside{790, 790};
  // Built over the fixture's fake dialogs, so a test can run code while a dialog or message is up
  // and read back the calls they recorded.
  qt_test::ScriptedForm form{dialogs};
};

// One row: the control to point at and the exact line expected over it, where "" means no hint.
struct PointCase {
  const char* name;
  // A function rather than a pointer, so the widget is looked up in the live form of the running
  // fixture.
  std::function<const QWidget*(const qt::TMainForm&)> target;
  const char* line;
};

const QWidget* Named(const qt::TMainForm& form, const char* name) { return Child(form, name); }

// The sensitivity arrows expect "100" and the eye height arrows the edit's text, since each of
// these is its up-down's own hint in the design table; radio items and arrows show their owner's
// hint.
const PointCase kPoints[] = {
    {"name edit", [](auto& f) { return Named(f, "nameEdit"); }, "プレイヤーの名前(全角12/半角24文字まで)"},
    {"name label is empty", [](auto& f) { return Named(f, "nameLabel"); }, ""},
    {"sensitivity edit", [](auto& f) { return Named(f, "mousesensitivityEdit"); }, "マウス操作の感度"},
    {"sensitivity arrows show 100",
     [](auto& f) { return qt_test::Arrow(Child<qt::UpDown>(f, "mousesensitivityUpDown"), Qt::UpArrow); }, "100"},
    {"eye height arrows share the edit's hint",
     [](auto& f) { return qt_test::Arrow(Child<qt::UpDown>(f, "eyeheightUpDown"), Qt::DownArrow); }, "視点の高さ"},
    {"radar item shows its group's hint", [](auto& f) { return qt_test::RadioItems(f, "raderposRadioGroup")[3]; },
     "レーダーを表示する画面上の位置"},
    {"ball item shows its group's hint", [](auto& f) { return qt_test::RadioItems(f, "balltypeRadioGroup")[1]; },
     "ボールの種類(カラーリングの違いのみ)"},
    {"check box", [](auto& f) { return Named(f, "_3dsoundCheckBox"); }, "3Dサウンドを使用"},
    {"track bar", [](auto& f) { return Named(f, "volume_meTrackBar"); }, "自プレイヤーが発する音のボリューム"},
    {"track bar label is empty", [](auto& f) { return Named(f, "volume_meLabel"); }, ""},
    {"file button", [](auto& f) { return Named(f, "SetConfigFileNameButton"); }, "config.cfgの場所を指定する"},
    {"group box frame is empty", [](auto& f) { return Named(f, "SoundGroupBox"); }, ""},
    {"description group is empty", [](auto& f) { return Named(f, "HintGroupBox"); }, ""},
};

TEST_F(HintLine, ShowsTheHintUnderThePointer) {
  for (const PointCase& row : kPoints) {
    SCOPED_TRACE(row.name);
    // From a control with a hint, so that an empty line is a change as well.
    PointAt(Child(form, "lightsCheckBox"));
    // ASSERT leaves the whole test, so if the starting hint is wrong no later row is checked.
    ASSERT_EQ(Line(), "プレイヤーに対して光源の処理をする");
    const QWidget* target = row.target(form);
    // Group boxes are checked on their frame, clear of their children.
    PointAt(target, qobject_cast<const QGroupBox*>(target) ? QPoint(target->width() - 3, target->height() - 3)
                                                           : QPoint(-1, -1));
    // EXPECT rather than ASSERT, so one wrong row still lets the remaining rows run.
    EXPECT_EQ(Line(), row.line);
  }
}

TEST_F(HintLine, IsEmptyAtStartOverTheBackgroundAndOutsideTheWindow) {
  // SetUp left the pointer at kOutside, so nothing has been taken yet.
  EXPECT_EQ(Line(), "");
  // Each empty check first takes a real hint, so passing proves the line was cleared, not merely
  // left as it was.
  PointAt(Child(form, "nameEdit"));
  PointAt(&form, QPoint(150, 220));  // between the view group and the buttons
  EXPECT_EQ(Line(), "");
  PointAt(Child(form, "nameEdit"));
  PointAt(kOutside);
  EXPECT_EQ(Line(), "");
}

TEST_F(HintLine, IsSetOnlyWhenTheHintChanges) {
  // Counted as a difference, so any sets made during SetUp do not count.
  const int before = form.hintsShown;
  PointAt(Child(form, "lightsCheckBox"));
  // A second point inside the same check box gives the same hint, so it must not set the line
  // again; only the move to shadowCheckBox does, hence 2.
  PointAt(Child(form, "lightsCheckBox"), QPoint(2, 2));
  PointAt(Child(form, "shadowCheckBox"));
  EXPECT_EQ(form.hintsShown - before, 2);
}

TEST_F(HintLine, DoesNotFollowTheKeyboardFocus) {
  PointAt(Child(form, "nameEdit"));
  // Five Tabs from nameEdit take the focus to another control, while the pointer stays over
  // nameEdit.
  for (int i = 0; i < 5; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  RunLoopBriefly();
  EXPECT_NE(QApplication::focusWidget(), Child(form, "nameEdit"));
  EXPECT_EQ(Line(), "プレイヤーの名前(全角12/半角24文字まで)");
}

TEST_F(HintLine, StandsStillWhileTheOpenDialogIsUp) {
  PointAt(Child(form, "nameEdit"));
  std::string duringDialog;
  // Runs while the fake open dialog is up: the pointer moves and a loop pass runs, yet the line
  // must keep the nameEdit hint.
  dialogs.whileOpen = [&] {
    PointAt(Child(form, "lightsCheckBox"));
    duringDialog = Line();
  };
  form.SetConfigFileNameButtonClick();
  EXPECT_EQ(duringDialog, "プレイヤーの名前(全角12/半角24文字まで)");
  // Once the dialog has returned, the next pass picks up where the pointer now is.
  RunLoopBriefly();
  EXPECT_EQ(Line(), "プレイヤーに対して光源の処理をする");
}

TEST_F(HintLine, StandsStillWhileTheExceptionDisplayIsUp) {
  PointAt(Child(form, "nameEdit"));
  std::string duringDisplay;
  dialogs.whileMessage = [&] {
    PointAt(Child(form, "lightsCheckBox"));
    duringDisplay = Line();
  };
  // A save into a folder that does not exist ends in the exception display.
  form.OpenDialog.FileName = "/nonexistent-folder/config.cfg";
  form.SaveConfigFileButtonClick();
  // Exactly one dialog call, and it starts with "message:" (rfind at 0 is a prefix test), so the
  // save did reach the exception display.
  ASSERT_EQ(dialogs.calls.size(), 1u);
  ASSERT_EQ(dialogs.calls[0].rfind("message:", 0), 0u);
  EXPECT_EQ(duringDisplay, "プレイヤーの名前(全角12/半角24文字まで)");
  RunLoopBriefly();
  EXPECT_EQ(Line(), "プレイヤーに対して光源の処理をする");
}

// Unlike the exception display, the message shown when no file is set does not hold the line: it
// follows the pointer during the message.
TEST_F(HintLine, FollowsThePointerWhileTheMessageDialogIsUp) {
  PointAt(Child(form, "nameEdit"));
  std::string duringMessage;
  dialogs.whileMessage = [&] {
    PointAt(Child(form, "lightsCheckBox"));
    duringMessage = Line();
  };
  // An empty file name makes the write button show its message instead of saving.
  form.OpenDialog.FileName.clear();
  form.SaveConfigFileButtonClick();
  EXPECT_EQ(duringMessage, "プレイヤーに対して光源の処理をする");
}

}  // namespace

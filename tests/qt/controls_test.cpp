// The controls with rules of their own: the up-downs beside their edits and the
// name edit that holds code-page bytes within a byte limit.

#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QTest>
#include <QToolButton>

#include <functional>

#include "platform/codepage.h"
#include "qt/name_edit.h"
#include "qt/up_down.h"
#include "window_test_support.h"

namespace {

using namespace std::string_literals;
using qt_test::Child;

// Searches config::kSettings linearly by key. An unknown key throws, so a renamed key fails the
// fixture loudly instead of silently addressing another row.
config::SettingId RowOf(std::string_view key) {
  for (const config::Setting& row : config::kSettings) {
    if (row.key == key) return row.id;
  }
  throw std::runtime_error("no row " + std::string(key));
}

// Members are initialised in declaration order. form must therefore stay declared before row,
// upDown and edit, because Child looks those up inside the already-built form.
class UpDownBesideItsEdit : public qt_test::WithFakeDialogs {
 protected:
  void SetUp() override { qt_test::ShowAt(form); }

  std::string EditText() const { return edit->text().toStdString(); }
  // Reads the value the form holds for the row, which is what would be saved, rather than what the
  // up-down itself shows.
  int Position() const { return form.Value(row); }

  qt_test::ScriptedForm form{dialogs};
  config::SettingId row = RowOf("mousesensitivity");
  qt::UpDown* upDown = Child<qt::UpDown>(form, "mousesensitivityUpDown");
  QLineEdit* edit = Child<QLineEdit>(form, "mousesensitivityEdit");
};

// This row's range is 0 to 1000 (see the clamp below). From 999, one Up reaches 1000, shown with
// the system locale's group separator; a second Up changes neither the text nor the value.
TEST_F(UpDownBesideItsEdit, ShowsItsTopWithTheLocalesThousandsSeparatorAndStopsThere) {
  form.SetValue(row, 999);
  QTest::mouseClick(qt_test::Arrow(upDown, Qt::UpArrow), Qt::LeftButton);
  const QString grouped = QStringLiteral("1") + QLocale::system().groupSeparator() + QStringLiteral("000");
  EXPECT_EQ(edit->text(), grouped);
  EXPECT_EQ(edit->cursorPosition(), 0);  // the narrow edit shows the number's start
  EXPECT_EQ(Position(), 1000);
  QTest::mouseClick(qt_test::Arrow(upDown, Qt::UpArrow), Qt::LeftButton);
  EXPECT_EQ(edit->text(), grouped);
  EXPECT_EQ(Position(), 1000);
}

// From 1, the first Down reaches 0 and the second is ignored at the bottom.
TEST_F(UpDownBesideItsEdit, StopsAtItsBottom) {
  form.SetValue(row, 1);
  QTest::mouseClick(qt_test::Arrow(upDown, Qt::DownArrow), Qt::LeftButton);
  QTest::mouseClick(qt_test::Arrow(upDown, Qt::DownArrow), Qt::LeftButton);
  EXPECT_EQ(EditText(), "0");
  EXPECT_EQ(Position(), 0);
}

// The row starts at 100 here, so Up gives 101 and two Downs then give 99, with the stored value
// following the edit.
TEST_F(UpDownBesideItsEdit, UpAndDownKeysInTheEditStep) {
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Up);
  EXPECT_EQ(EditText(), "101");
  QTest::keyClick(edit, Qt::Key_Down);
  QTest::keyClick(edit, Qt::Key_Down);
  EXPECT_EQ(EditText(), "99");
  EXPECT_EQ(Position(), 99);
}

// Selecting all and typing replaces the shown 100. Up then steps from the typed 250, not from the
// stored value.
TEST_F(UpDownBesideItsEdit, StepsFromWhatTheUserTyped) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, "250");
  QTest::keyClick(edit, Qt::Key_Up);
  EXPECT_EQ(EditText(), "251");
}

// Each case resets to 100 first. Only whole numbers within 0 to 1000, including the locale-grouped
// "1" + separator + "000", change the position. Partial numbers, letters, an empty edit, 1001 and
// -1 all leave it at 100.
TEST_F(UpDownBesideItsEdit, ReadsTheEditBackAndKeepsTheLastPositionForOtherText) {
  const QString separator = QLocale::system().groupSeparator();
  const std::pair<QString, int> kTyped[] = {
      {QStringLiteral("250"), 250},   {QStringLiteral("1") + separator + QStringLiteral("000"), 1000},
      {QStringLiteral("0"), 0},       {QStringLiteral("abc"), 100},
      {QStringLiteral("12abc"), 100}, {QStringLiteral(""), 100},
      {QStringLiteral("1001"), 100},  {QStringLiteral("-1"), 100},
  };
  for (const auto& [typed, position] : kTyped) {
    SCOPED_TRACE(typed.toStdString());
    form.SetValue(row, 100);
    edit->setText(typed);
    EXPECT_EQ(Position(), position);
    EXPECT_EQ(edit->text(), typed);  // reading back never rewrites the edit
  }
}

TEST_F(UpDownBesideItsEdit, HoldsOnlyPositionsWithinItsRange) {
  // Out-of-range values clamp, for example -31072 to 0, and 4464 and 70000 to 1000. The edit then
  // shows the clamped value in the locale's own format.
  for (const std::int32_t value : {250, -1, -31072, 4464, 70000, 0}) {
    SCOPED_TRACE(value);
    form.SetValue(row, value);
    const int expected = std::clamp(value, 0, 1000);
    EXPECT_EQ(Position(), expected);
    EXPECT_EQ(edit->text(), QLocale::system().toString(expected));
  }
}

// Types text into the focused edit as a keyboard or input method would,
// character by character.
void Type(QWidget* edit, const QString& text) {
  // Each character goes out as a key press with key code 0 carrying the text, followed by a
  // release. QLineEdit inserts the event's text, so every character passes through the edit's own
  // insertion handling one at a time.
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &release);
  }
}

// The literal is decoded as UTF-8, so full-width characters written in the source arrive as the
// intended single QChars.
QString Repeat(const char* utf8, int count) { return QString::fromUtf8(utf8).repeated(count); }

class NameEditLimit : public qt_test::WithFakeDialogs {
 protected:
  void SetUp() override {
    qt_test::ShowAt(form);
    edit->setFocus();
  }

  // Empties the stored value through the form, so each case starts from an empty edit with the
  // focus back on it.
  void Clear() {
    form.SetText(row, "");
    edit->setFocus();
  }

  qt_test::ScriptedForm form{dialogs};
  config::SettingId row = RowOf("name");
  qt::NameEdit* edit = Child<qt::NameEdit>(form, "nameEdit");
};

// The byte limit is config::SettingOf(kPlayerName).max, which is 24 here. A full-width character
// costs two bytes and a half-width one, including half-width katakana. For example, 11 × 漢 is 22
// bytes, which leaves room for "ab" only. 23 × a plus 字 would make 25, so 字 is dropped while the
// later b still fits.
TEST_F(NameEditLimit, TypingStopsAt24CodePageBytes) {
  struct Case {
    const char* name;
    QString typed;
    QString kept;
  };
  const Case kCases[] = {
      {"13 full-width keep 12", Repeat("あ", 13), Repeat("あ", 12)},
      {"25 half-width keep 24", Repeat("a", 25), Repeat("a", 24)},
      {"half-width katakana are one byte", Repeat("ｱ", 25), Repeat("ｱ", 24)},
      {"11 full and 3 half keep 2 half", Repeat("漢", 11) + "abc", Repeat("漢", 11) + "ab"},
      {"a full-width char that would make 25 is refused", Repeat("a", 23) + QString::fromUtf8("字b"),
       Repeat("a", 23) + "b"},
      {"backslash and tilde have code-page forms", QStringLiteral("\\~"), QStringLiteral("\\~")},
      {"characters without a code-page form are refused", QString::fromUtf8("a한é😀b"), QStringLiteral("ab")},
      {"private-use byte stand-ins cannot be typed", QString(QChar(0xF7FF)) + "x", QStringLiteral("x")},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    Clear();
    Type(edit, row.typed);
    EXPECT_EQ(edit->text(), row.kept);
    // The form stores code-page bytes, so the edit's text is converted before comparing. value()
    // also asserts that the conversion succeeds.
    EXPECT_EQ(form.Text(this->row), platform::CodePageFromDisplay(row.kept.toStdString()).value());
    EXPECT_LE(form.Text(this->row).size(), static_cast<std::size_t>(config::SettingOf(config::kPlayerName).max));
  }
}

TEST_F(NameEditLimit, PastingIsCutToTheRoomLeft) {
  struct Case {
    const char* name;
    std::string loaded;
    QString clipboard;
    QString result;
  };
  // After "Player" (6 bytes), 9 of the 20 full-width characters fit, giving 24 bytes. Unlike
  // typing, a paste containing a character with no code-page form is refused whole. Only the first
  // line of a paste is kept, tabs and NULs are removed, and a paste that begins with a line break
  // adds nothing.
  const Case kCases[] = {
      {"30 half-width into an empty field", "", Repeat("x", 30), Repeat("x", 24)},
      {"full-width after Player fill 18 bytes", "Player", Repeat("名", 20), "Player" + Repeat("名", 9)},
      {"a paste that has no room is refused", std::string(24, 'p'), QStringLiteral("q"), QString(24, QLatin1Char('p'))},
      {"a paste with a foreign character is refused", "", QString::fromUtf8("ab한"), ""},
      {"a paste keeps its first line", "Player", QStringLiteral("2\r\n[sound]\r\nvolume_bgm=0"),
       QStringLiteral("Player2")},
      {"a paste that starts with a line break is refused", "Player", QStringLiteral("\n[sound]\nvolume_bgm=0"),
       QStringLiteral("Player")},
      {"a tab and a NUL in a paste disappear", "", QStringLiteral("Taro\tYa") + QChar(0) + QStringLiteral("mada"),
       QStringLiteral("TaroYamada")},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    form.SetText(this->row, row.loaded);
    // end(false) moves the caret to the end without selecting, so the paste appends instead of
    // replacing the loaded text.
    edit->end(false);
    QApplication::clipboard()->setText(row.clipboard);
    edit->paste();
    EXPECT_EQ(edit->text(), row.result);
    EXPECT_EQ(form.Text(this->row), platform::CodePageFromDisplay(row.result.toStdString()).value());
  }
}

// Each way text enters a line edit besides typing, with a first line and a
// second one after "Player": only the first line comes in, and undo and redo
// never bring back the rest.
TEST_F(NameEditLimit, EveryWayInIsHeldToTheRule) {
  struct Case {
    const char* name;
    std::function<void(const QString&)> put;
    QString text;
    QString result;
  };
  const QString twoLines = QStringLiteral("Taro\r\n[sound]");
  const Case kCases[] = {
      {"dropped at the end",
       [this](const QString& text) {
         // Qt delivers a drop only to the widget that took the drag as it entered.
         QMimeData data;
         data.setText(text);
         // A point 2 pixels inside the right edge, at mid height, puts the drop position after the
         // existing text.
         const QPoint end(edit->width() - 2, edit->height() / 2);
         QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(edit, &enter);
         QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(edit, &drop);
       },
       twoLines, QStringLiteral("PlayerTaro")},
      {"an input method's result",
       [this](const QString& text) {
         // A commit with no preedit text is how an input method delivers finished text.
         QInputMethodEvent commit;
         commit.setCommitString(text);
         QApplication::sendEvent(edit, &commit);
       },
       twoLines, QStringLiteral("PlayerTaro")},
      {"inserted at the caret", [this](const QString& text) { edit->insert(text); }, twoLines,
       QStringLiteral("PlayerTaro")},
      {"pasted, undone and redone",
       [this](const QString& text) {
         QApplication::clipboard()->setText(text);
         edit->paste();
         // Undo and redo after the paste must not bring back the lines that the paste dropped.
         edit->undo();
         edit->redo();
       },
       twoLines, QStringLiteral("PlayerTaro")},
      {"set from outside", [this](const QString& text) { edit->setText(text); }, QStringLiteral("Player") + twoLines,
       QStringLiteral("PlayerTaro")},
      {"set from outside with nothing before the line break", [this](const QString& text) { edit->setText(text); },
       QStringLiteral("Player\n[sound]"), QStringLiteral("Player")},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    // Every case starts from "Player" with the caret at the end. The setText cases include
    // "Player" in their own text because setText replaces everything.
    form.SetText(this->row, "Player");
    edit->setFocus();
    edit->end(false);
    row.put(row.text);
    EXPECT_EQ(edit->text(), row.result);
    EXPECT_EQ(form.Text(this->row), row.result.toStdString());
  }
}

TEST_F(NameEditLimit, ALongerLoadedNameIsShownWholeAndCanBeShortened) {
  // That is 30 single bytes plus two 2-byte characters, 34 bytes in all. This exceeds the 24-byte
  // limit, yet a loaded name is shown whole rather than cut.
  const std::string loaded = std::string(30, 'n') + "\x83\x7c\x82\xa0";  // ...ポあ
  form.SetText(row, loaded);
  EXPECT_EQ(edit->text(), QString(30, QLatin1Char('n')) + QString::fromUtf8("ポあ"));
  EXPECT_EQ(form.Text(row), loaded);

  edit->end(false);
  Type(edit, QStringLiteral("z"));  // no room: refused
  EXPECT_EQ(form.Text(row), loaded);

  // Backspace removes the last character, which is two bytes here. Shortening stays allowed even
  // though the name is still over the limit.
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(form.Text(row), loaded.substr(0, loaded.size() - 2));
}

TEST_F(NameEditLimit, LoadedBytesComeBackUnchangedUntilEdited) {
  const std::string kNames[] = {
      "\xED\x40"s,  // a character the code page holds twice
      "ab\xFF"
      "cd"s,        // a byte that starts no character
      "tail\x82"s,  // a lead byte without its second byte
      "\x81\x0A"
      "x"s,  // a lead byte before a byte that cannot follow it
      "nul\0byte"s,
      ""s,
  };
  // None of these byte strings may be changed merely by being shown: invalid sequences, a NUL and
  // the empty string all come back identical.
  for (const std::string& name : kNames) {
    SCOPED_TRACE(::testing::PrintToString(name));
    form.SetText(row, name);
    EXPECT_EQ(form.Text(row), name);
  }
}

TEST_F(NameEditLimit, BytesWithoutACharacterSurviveEditing) {
  // The string holds a byte that starts no character and a trailing lone lead byte.
  const std::string loaded =
      "ab\xFF"
      "c\x82"s;
  form.SetText(row, loaded);
  edit->end(false);
  Type(edit, QStringLiteral("Z"));
  // The typed Z is appended without merging into the lone lead byte before it.
  EXPECT_EQ(form.Text(row), loaded + "Z");
  edit->home(false);
  QTest::keyClick(edit, Qt::Key_Delete);
  // Home then Delete removes only the first character 'a'; the bytes that have no character are
  // kept.
  EXPECT_EQ(form.Text(row), loaded.substr(1) + "Z");
}

}  // namespace

/*
 * Tests the editor state file, which holds the main window's top-left corner and the remembered
 * configuration file name. LoadEditorState reads the file into a TMainForm, and SaveEditorState
 * rewrites it from the form. Each fixture case gets a fresh temporary folder, a "cfgedit.ini" path
 * inside it and a new form. Cases then check default values, exact restoring, whole-number parsing
 * of Left, the fixed seven-line output, and what a load followed by a save keeps or drops. The
 * window needs the QApplication that the app suite's environment creates before any case runs.
 */
#include "app/editor_state.h"

#include <unistd.h>

#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "common/temp_dir.h"
#include "ui/main.h"

using namespace std::string_literals;
using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;

namespace {

class EditorStateTest : public ::testing::Test {
 protected:
  TempDir folder;
  // Members initialise in declaration order, so folder exists before stateFile asks it for a path;
  // swapping the two lines would call File on an unconstructed folder.
  std::string stateFile = folder.File("cfgedit.ini");
  TMainForm form;
};

TEST(EditorStateFile, SitsBesideTheRunningExecutableWithIniExtension) {
  // readlink does not null-terminate and returns -1 on failure, so the assertion guards the length
  // and the string is built from exactly that many bytes.
  char buffer[PATH_MAX];
  const auto length = readlink("/proc/self/exe", buffer, sizeof buffer);
  ASSERT_GT(length, 0);
  // The suite's executable has no extension, so ".ini" is appended.
  EXPECT_EQ(app::EditorStateFile(), std::string(buffer, static_cast<std::size_t>(length)) + ".ini");
}

TEST_F(EditorStateTest, MissingFileGivesDefaultPositionAndNoConfigurationFile) {
  // The form starts from other values so that the load has to overwrite them: the position goes
  // back to 100,100 and the stale FileName is emptied, rather than being left as they were.
  form.move(382, 107);
  form.OpenDialog.FileName = "stale.cfg";

  app::LoadEditorState(form, stateFile);

  EXPECT_EQ(form.pos(), QPoint(100, 100));
  EXPECT_EQ(form.OpenDialog.FileName, "");
  EXPECT_EQ(folder.Listing(), "") << "loading creates nothing";
}

TEST_F(EditorStateTest, RestoresOffScreenPositionAndPathUnchanged) {
  // A path in the file system's bytes, with blanks and a byte that is not
  // UTF-8: stored exactly as read.
  const auto path = "/home/p/My Games/f\x82\xa0.cfg"s;
  // The off-screen values -20 and 5000 must come back unchanged, because nothing clamps the
  // position onto a screen; lines end in CRLF as the saved file does.
  WriteBytes(stateFile, "[MainForm]\r\nLeft=-20\r\nTop=5000\r\n\r\n[Settings]\r\nFilename=" + path + "\r\n");

  app::LoadEditorState(form, stateFile);

  EXPECT_EQ(form.pos(), QPoint(-20, 5000));
  EXPECT_EQ(form.OpenDialog.FileName, path);
}

struct PositionCase {
  const char* behaviour;
  std::string text;
  int expected;
};

class EditorStatePositionTest : public EditorStateTest,
                                public ::testing::WithParamInterface<PositionCase> {};

TEST_P(EditorStatePositionTest, LeftIsAWholeNumberOrTheDefault) {
  // Top=7 sits beside the Left under test, so each case also shows that a rejected Left falls back
  // to 100 alone while Top is still read.
  WriteBytes(stateFile, "[MainForm]\r\nLeft=" + GetParam().text + "\r\nTop=7\r\n");

  app::LoadEditorState(form, stateFile);

  EXPECT_EQ(form.x(), GetParam().expected);
  EXPECT_EQ(form.y(), 7) << "a bad Left does not disturb Top";
}

// Left accepts 0x, $ or x hex prefixes (1F is 31) and a minus sign. A fraction, letters, an empty
// value, or 2147483648 (one past the 32-bit maximum 2147483647) gives the default 100.
INSTANTIATE_TEST_SUITE_P(
    Values, EditorStatePositionTest,
    ::testing::Values(PositionCase{"hex_with_0x", "0x1F", 31}, PositionCase{"hex_with_dollar", "$1F", 31},
                      PositionCase{"hex_with_x", "x1F", 31}, PositionCase{"negative", "-20", -20},
                      PositionCase{"fraction_gives_default", "12.5", 100},
                      PositionCase{"letters_give_default", "abc", 100},
                      PositionCase{"empty_gives_default", "", 100},
                      PositionCase{"beyond_32_bits_gives_default", "2147483648", 100}),
    [](const auto& info) { return std::string(info.param.behaviour); });

TEST_F(EditorStateTest, SaveWritesExactlyTheSevenPlainLines) {
  form.move(-20, 5000);
  form.OpenDialog.FileName = "/home/p/My Games/game.cfg";

  app::SaveEditorState(form, stateFile);

  // The seven lines are the section header, Left, Top, a blank line, the second header, Filename
  // and a final blank line, each ending in CRLF.
  EXPECT_EQ(ReadBytes(stateFile),
            "[MainForm]\r\nLeft=-20\r\nTop=5000\r\n\r\n"
            "[Settings]\r\nFilename=/home/p/My Games/game.cfg\r\n\r\n");
}

TEST_F(EditorStateTest, SaveWithoutConfigurationFileWritesEmptyFilename) {
  form.move(100, 100);

  app::SaveEditorState(form, stateFile);

  EXPECT_EQ(ReadBytes(stateFile),
            "[MainForm]\r\nLeft=100\r\nTop=100\r\n\r\n[Settings]\r\nFilename=\r\n\r\n");
}

TEST_F(EditorStateTest, RoundTripDropsForeignContentAndNormalisesNumbers) {
  // The load finds the lower-case section and the spaced, lower-case key. A save writes only the
  // known entries: the comment, [Other], Width and Recent are gone, 0x1F and $20 come back as 31
  // and 32, and the value after Filename's first '=' is kept whole.
  WriteBytes(stateFile,
             "; written by hand\r\n[Other]\r\nkey=value\r\n"
             "[mainform]\r\nleft = 0x1F\r\nTop=$20\r\nWidth=584\r\n"
             "[Settings]\r\nFilename=C:\\old\\a=b.cfg\r\nRecent=x\r\n");

  app::LoadEditorState(form, stateFile);
  app::SaveEditorState(form, stateFile);

  EXPECT_EQ(ReadBytes(stateFile),
            "[MainForm]\r\nLeft=31\r\nTop=32\r\n\r\n[Settings]\r\nFilename=C:\\old\\a=b.cfg\r\n\r\n");
}

TEST_F(EditorStateTest, SaveIntoMissingFolderFailsWithCreateErrorAndCreatesNothing) {
  const std::string missing = folder.File("gone/cfgedit.ini");
  form.OpenDialog.FileName = "a.cfg";

  // The error must be EFCreateError with its class name and full message, and the empty listing
  // afterwards shows that no folder or file was created.
  try {
    app::SaveEditorState(form, missing);
    FAIL() << "saving into a missing folder succeeded";
  } catch (const platform::EFCreateError& error) {
    EXPECT_EQ(error.className(), "EFCreateError");
    EXPECT_EQ(error.message(), "ファイル " + missing + " を作成できません");
  }
  EXPECT_EQ(folder.Listing(), "");
}

}  // namespace

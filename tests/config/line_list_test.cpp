// Splitting text into lines, joining them with CR LF, respacing entries, and
// lines through real files.

#include "line_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"
#include "common/temp_dir.h"

namespace {

using namespace std::string_literals;
using config_test::LineList;
using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;

// Each line's view is copied into a string, so the result stays valid after the list changes.
std::vector<std::string> LinesOf(const LineList& list) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < list.Count(); ++i) lines.emplace_back(list.Line(i));
  return lines;
}

// Builds the list through Append alone, never through SetText.
LineList ListOf(const std::vector<std::string>& lines) {
  LineList list;
  for (const std::string& line : lines) list.Append(line);
  return list;
}

// name becomes the test's name; lines and byteOrderMark are what splitting text must give.
struct SplitRow {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
  bool byteOrderMark;
};

class SplitTest : public testing::TestWithParam<SplitRow> {};

TEST_P(SplitTest, SplitsIntoLinesAndJoinsWithCrLf) {
  const SplitRow& row = GetParam();
  LineList list;
  list.SetText(row.text);
  EXPECT_EQ(LinesOf(list), row.lines);
  EXPECT_EQ(list.HasByteOrderMark(), row.byteOrderMark);

  // The expected joined text is built from the expected lines, not from the list, so Text is
  // checked apart from the split.
  std::string joined = row.byteOrderMark ? "\xEF\xBB\xBF" : "";
  for (const std::string& line : row.lines) joined += line + "\r\n";
  EXPECT_EQ(list.Text(), joined);
  // A line appended after a split goes after the split lines.
  list.Append("z");
  EXPECT_EQ(list.Text(), joined + "z\r\n");
}

// The lambda turns each row's name into the test name, so the names must be unique and valid test
// names.
INSTANTIATE_TEST_SUITE_P(
    LineBreaks, SplitTest,
    testing::Values(SplitRow{"CrLfEndsALine", "a\r\nb\r\n", {"a", "b"}, false},
                    SplitRow{"LoneCrEndsALine", "a\rb\r", {"a", "b"}, false},
                    SplitRow{"LoneLfEndsALine", "a\nb\n", {"a", "b"}, false},
                    SplitRow{"MixedBreaks", "a\r\nb\rc\nd", {"a", "b", "c", "d"}, false},
                    SplitRow{"LfCrIsALineThenAnEmptyLine", "a\n\rb", {"a", "", "b"}, false},
                    SplitRow{"CrCrLfIsALineThenAnEmptyLine", "a\r\r\nb", {"a", "", "b"}, false},
                    SplitRow{"LastLineWithoutBreakIsRead", "a\r\nb", {"a", "b"}, false},
                    SplitRow{"BreakAtTheEndAddsNoEmptyLine", "a\r\n", {"a"}, false},
                    SplitRow{"EmptyTextGivesNoLines", "", {}, false},
                    SplitRow{"LoneBreakIsOneEmptyLine", "\r\n", {""}, false},
                    SplitRow{"BlankLinesInsideAreKept", "a\r\n\r\n\nb", {"a", "", "", "b"}, false},
                    SplitRow{"NulEndsTheText", "a\r\nb\0c\r\nd"s, {"a", "b"}, false},
                    SplitRow{"NulAfterALineBreak", "a\r\n\0b\r\n"s, {"a"}, false},
                    SplitRow{"NulFirstGivesNoLines", "\0a\r\nb"s, {}, false},
                    SplitRow{"ControlBytesStayInTheLine", "\x01\t \x7f\x1b\r\n", {"\x01\t \x7f\x1b"}, false},
                    SplitRow{"InvalidShiftJisPassesUnchanged", "\x81\r\n\xFF\xFE\x82", {"\x81", "\xFF\xFE\x82"}, false},
                    SplitRow{"ByteOrderMarkIsSetAside", "\xEF\xBB\xBF[a]\r\nb=1", {"[a]", "b=1"}, true},
                    SplitRow{"ByteOrderMarkAlone", "\xEF\xBB\xBF", {}, true},
                    SplitRow{"ByteOrderMarkThenNul", "\xEF\xBB\xBF\0a"s, {}, true},
                    SplitRow{"PartialMarkIsText", "\xEF\xBB[a]", {"\xEF\xBB[a]"}, false},
                    SplitRow{"MarkAfterTheStartIsText", "a\r\n\xEF\xBB\xBF", {"a", "\xEF\xBB\xBF"}, false}),
    [](const testing::TestParamInfo<SplitRow>& info) { return std::string(info.param.name); });

TEST(LineListTest, SetTextReplacesLinesAndMark) {
  LineList list;
  list.SetText(
      "\xEF\xBB\xBF"
      "a\r\nb");
  // The second SetText drops both the old lines and the mark found by the first.
  list.SetText("c");
  EXPECT_EQ(LinesOf(list), std::vector<std::string>{"c"});
  EXPECT_FALSE(list.HasByteOrderMark());
  EXPECT_EQ(list.Text(), "c\r\n");
}

TEST(LineListTest, ReplaceChangesOnlyThatLine) {
  LineList list = ListOf({"a", "b", "c"});
  list.Replace(1, "x=y");
  // A line of the list itself may be the new text.
  list.Replace(2, list.Line(0));
  EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"a", "x=y", "a"}));
  // Append also takes a view of the list's own line, which it copies before pushing, since the
  // push may move the lines.
  list.Append(list.Line(1));
  EXPECT_EQ(list.Text(), "a\r\nx=y\r\na\r\nx=y\r\n");
  // The list holds three lines here, so index 4 throws std::out_of_range.
  EXPECT_THROW(list.Replace(4, "z"), std::out_of_range);
}

TEST(LineListTest, AppendedLinesKeepEveryByte) {
  LineList list;
  // The s suffix keeps the NUL in the string, and Append keeps it along with empty lines and a
  // lone CR.
  list.Append("a\0b"s);
  list.Append("");
  list.Append("\r");
  EXPECT_EQ(list.Count(), 3u);
  EXPECT_EQ(list.Line(0), "a\0b"s);
  // Text does not cut at a NUL or at a CR inside a line; it only adds CR LF after each line.
  EXPECT_EQ(list.Text(), "a\0b\r\n\r\n\r\r\n"s);
}

TEST(LineListTest, ByteOrderMarkCanBeSetForWriting) {
  LineList list = ListOf({"[s]"});
  list.SetByteOrderMark(true);
  EXPECT_EQ(list.Text(), "\xEF\xBB\xBF[s]\r\n");
  list.SetByteOrderMark(false);
  EXPECT_EQ(list.Text(), "[s]\r\n");
}

struct SpacingRow {
  const char* name;
  std::string line;
  std::string spaced;
};

class EntrySpacingTest : public testing::TestWithParam<SpacingRow> {};

// The pass works on lists built every way a list can be: appended, split
// from CR LF text (already its joined form), split from LF text, and with
// lines replaced out of order.
TEST_P(EntrySpacingTest, RespacesTheFirstEquals) {
  const SpacingRow& row = GetParam();
  // The lines around the row's line check that only lines holding '=' change, with the header and
  // no-'=' rules applied to the row alone.
  const std::vector<std::string> before = {"before=1", row.line, "after", "x=y"};
  const std::vector<std::string> after = {"before = 1", row.spaced, "after", "x = y"};
  std::string crLfText, lfText, joined;
  for (const std::string& line : before) {
    crLfText += line + "\r\n";
    lfText += line + "\n";
  }
  for (const std::string& line : after) joined += line + "\r\n";

  LineList appended = ListOf(before);
  LineList fromCrLf;
  fromCrLf.SetText(crLfText);
  LineList fromLf;
  fromLf.SetText(lfText);
  LineList replaced = ListOf({"", "", "", ""});
  // Lines are filled from the last index down, so they are written out of order.
  for (std::size_t i = before.size(); i-- > 0;) replaced.Replace(i, before[i]);

  // Text with a NUL inside is cut there, so only appended lists can hold it.
  const bool holdsNul = row.line.find('\0') != std::string::npos;
  for (LineList* list : {&appended, &fromCrLf, &fromLf, &replaced}) {
    // Only the lists split from text skip the NUL row; the other two still run it.
    if (holdsNul && (list == &fromCrLf || list == &fromLf)) continue;
    config_test::ApplyEntrySpacing(*list);
    EXPECT_EQ(LinesOf(*list), after);
    EXPECT_EQ(list->Text(), joined);
    // Lines appended afterwards follow the respaced ones.
    list->Append("z=1");
    EXPECT_EQ(list->Text(), joined + "z=1\r\n");
  }
}

// The rows cover header shapes with '=' inside, lines with no '=' at all, and bytes above 0x7F
// next to the '='.
INSTANTIATE_TEST_SUITE_P(Lines, EntrySpacingTest,
                         testing::Values(SpacingRow{"Entry", "lights=1", "lights = 1"},
                                         SpacingRow{"OnlyTheFirstEquals", "name=a=b", "name = a=b"},
                                         SpacingRow{"EmptyValueEndsInABlank", "key=", "key = "},
                                         SpacingRow{"EmptyName", "=x", " = x"},
                                         SpacingRow{"SpacedEntryGetsMoreBlanks", "a = b", "a  =  b"},
                                         SpacingRow{"LineWithoutEquals", "no equals", "no equals"},
                                         SpacingRow{"EmptyLine", "", ""},
                                         SpacingRow{"HeaderWithoutEquals", "[a]", "[a]"},
                                         SpacingRow{"HeaderHoldingEqualsStays", "[a=b]", "[a=b]"},
                                         SpacingRow{"HeaderOfOnlyEqualsStays", "[=]", "[=]"},
                                         SpacingRow{"OpenBracketOnlyIsNoHeader", "[a=b", "[a = b"},
                                         SpacingRow{"CloseBracketOnlyIsNoHeader", "a=b]", "a = b]"},
                                         SpacingRow{"BracketsInsideAreNoHeader", " [a=b]", " [a = b]"},
                                         SpacingRow{"BytesAroundKept", "\x81=\xFF\0"s, "\x81 = \xFF\0"s}),
                         [](const testing::TestParamInfo<SpacingRow>& info) { return std::string(info.param.name); });

// Seeded random texts and edits against a plain vector of lines: the list's
// one buffer, whether its lines lie in order or not, must never show.
TEST(LineListTest, RandomEditsMatchAVectorOfLines) {
  // The alphabet is weighted toward CR, LF, '=', brackets, and the mark's bytes, so random texts
  // often split, look like headers, or hold the mark.
  static constexpr char kAlphabet[] = "[]= a\r\n\r\n\x81\xEF\xBB\xBF";
  for (unsigned seed = 1; seed <= 500; ++seed) {
    std::mt19937 random(seed);
    // text(most) gives from 0 to most - 1 bytes.
    const auto text = [&random](std::size_t most) {
      std::string bytes(random() % most, '\0');
      for (char& byte : bytes) byte = kAlphabet[random() % (sizeof kAlphabet - 1)];
      return bytes;
    };
    std::string initial = (random() % 4 == 0 ? "\xEF\xBB\xBF" : "") + text(60);
    // One text in four gets a NUL and more text, which the split must drop.
    if (random() % 4 == 0) initial += "\0"s + text(20);

    LineList list;
    list.SetText(initial);
    std::vector<std::string> model;
    bool mark = initial.starts_with("\xEF\xBB\xBF");
    {
      // The model splits the text by hand with the same rules as the scanner: the mark comes off,
      // the text is cut at the first NUL, and CR, LF, or CR LF ends a line.
      std::string_view rest(initial);
      if (mark) rest.remove_prefix(3);
      rest = rest.substr(0, rest.find('\0'));
      while (!rest.empty()) {
        const std::size_t stop = std::min(rest.find('\r'), rest.find('\n'));
        model.emplace_back(rest.substr(0, stop));
        // When no break remains, stop is npos and the whole rest is taken as the last line, which
        // leaves rest empty.
        rest.remove_prefix(stop == std::string_view::npos ? rest.size() : stop);
        if (rest.starts_with('\r')) rest.remove_prefix(1);
        if (rest.starts_with('\n')) rest.remove_prefix(1);
      }
    }
    for (int step = 0; step < 30; ++step) {
      // Two picks out of five append, one replaces, one respaces, and one sets or clears the mark.
      switch (random() % 5) {
        case 0:
        case 1: {
          const std::string line = text(8);
          list.Append(line);
          model.push_back(line);
          break;
        }
        case 2:
          // Replacing is skipped on an empty list, where any index would throw.
          if (!model.empty()) {
            const std::size_t at = random() % model.size();
            const std::string line = text(8);
            list.Replace(at, line);
            model[at] = line;
          }
          break;
        case 3:
          config_test::ApplyEntrySpacing(list);
          for (std::string& line : model) {
            const std::size_t equals = line.find('=');
            const bool header = line.size() >= 2 && line.front() == '[' && line.back() == ']';
            if (equals != std::string::npos && !header) line.replace(equals, 1, " = ");
          }
          break;
        default:
          mark = random() % 2 == 0;
          list.SetByteOrderMark(mark);
          break;
      }
      // Lines and joined bytes are checked after every step, so the first step that differs is the
      // one reported.
      ASSERT_EQ(LinesOf(list), model) << "seed " << seed << " step " << step;
      std::string joined = mark ? "\xEF\xBB\xBF" : "";
      for (const std::string& line : model) joined += line + "\r\n";
      ASSERT_EQ(list.Text(), joined) << "seed " << seed << " step " << step;
    }
  }
}

TEST(LineListFileTest, WriteThenReadGivesTheSameLinesAndBytes) {
  TempDir dir;
  const std::string file = dir / "lines.cfg";
  LineList list = ListOf({"[s]", "a=\x82\xA0", "", "bare \x81"});
  list.WriteLines(file);
  // Bytes above 0x7F are written unchanged, and every line, the empty one included, ends in CR LF.
  EXPECT_EQ(ReadBytes(file), "[s]\r\na=\x82\xA0\r\n\r\nbare \x81\r\n");

  LineList back;
  back.Append("old line");
  // ReadLines replaces the list's "old line" rather than adding to it.
  back.ReadLines(file);
  EXPECT_EQ(LinesOf(back), LinesOf(list));
}

TEST(LineListFileTest, ByteOrderMarkIsWrittenBack) {
  TempDir dir;
  const std::string file = dir / "bom.cfg";
  WriteBytes(file, "\xEF\xBB\xBF[s]\na=1");
  LineList list;
  list.ReadLines(file);
  EXPECT_TRUE(list.HasByteOrderMark());
  EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"[s]", "a=1"}));
  list.WriteLines(file);
  // The file was read with LF breaks and no final break; it is written back with the mark, CR LF
  // after each line, and a final CR LF.
  EXPECT_EQ(ReadBytes(file), "\xEF\xBB\xBF[s]\r\na=1\r\n");
}

TEST(LineListFileTest, NoLinesWriteAnEmptyFile) {
  TempDir dir;
  const std::string file = dir / "empty.cfg";
  WriteBytes(file, "old content");
  // A list with no lines and no mark writes zero bytes, replacing the old content.
  LineList().WriteLines(file);
  EXPECT_EQ(ReadBytes(file), "");
}

TEST(LineListFileTest, MissingFileOrFolderCannotBeRead) {
  TempDir dir;
  // A missing file, whose name holds "%s", and the folder itself both fail to open; the message
  // must show the name as given.
  for (const std::string& name : {dir / "missing%s.cfg", dir.path()}) {
    LineList list;
    list.Append("kept");
    try {
      list.ReadLines(name);
      ADD_FAILURE() << "no error for " << name;
    } catch (const platform::EFOpenError& error) {
      EXPECT_EQ(error.message(), "ファイル " + name + " は開けません");
    }
    // The failed read leaves the list as it was.
    EXPECT_EQ(LinesOf(list), std::vector<std::string>{"kept"});
  }
}

TEST(LineListFileTest, MissingFolderCannotBeWritten) {
  TempDir dir;
  const std::string file = dir / "no folder/lines.cfg";
  try {
    ListOf({"a"}).WriteLines(file);
    FAIL() << "no error";
  } catch (const platform::EFCreateError& error) {
    EXPECT_EQ(error.message(), "ファイル " + file + " を作成できません");
  }
  // The failed write creates neither the file nor its folder.
  EXPECT_FALSE(std::filesystem::exists(dir / "no folder"));
}

}  // namespace

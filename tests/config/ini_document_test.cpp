// The INI document: parsing, lookup, updates, the plain and spaced forms, and
// real files in a temporary folder.

#include "config/ini_document.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "common/temp_dir.h"
#include "document_forms.h"

namespace {

using config_test::SpacedByLineList;

using namespace std::string_literals;
using config::IniDocument;
using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;

// A default that no test text stores as a value, so getting it back shows the lookup found
// nothing; a stored empty value comes back as "" instead, as the EmptyValueIsNotTheDefault row
// checks.
constexpr std::string_view kDefault = "<default>";

// The spaced write as the configuration file gets it.
void SaveSpacedText(const std::string& file, const IniDocument& doc) {
  // Writes SpacedText through platform::ReplaceFileContent to a path the caller names. SavePlain,
  // by contrast, writes the plain form to the document's own file name. Load-and-save round trips
  // of configuration files go through this helper.
  platform::ReplaceFileContent(file, doc.SpacedText());
}

// ---------------------------------------------------------------- lookup

struct LookupRow {
  // Suffix of the generated test name, returned by the name generator passed to
  // INSTANTIATE_TEST_SUITE_P, so it must be unique within the suite and use only characters gtest
  // accepts in names.
  const char* name;
  // Raw bytes to parse; rows that need a NUL inside build it with the s literal, so the
  // std::string keeps the bytes after the NUL.
  std::string text;
  std::string section;
  std::string key;
  std::optional<std::string> value;  // nullopt: the default
};

// Each row parses its own text, so no state is shared between rows.
class LookupTest : public testing::TestWithParam<LookupRow> {};

TEST_P(LookupTest, ReadsTheValueOrTheDefault) {
  const LookupRow& row = GetParam();
  // A fresh parse for every row; nothing written here, only looked up.
  const IniDocument doc = IniDocument::Parse(row.text);
  // value_or folds nullopt into kDefault, so a "not found" row passes only when ReadString hands
  // back the default itself and not, say, an empty string.
  EXPECT_EQ(doc.ReadString(row.section, row.key, kDefault), row.value.value_or(std::string(kDefault)));
}

// Rows cover case folding of ASCII letters only, trimming at a name's or value's ends (\x01 and
// \x1f go, \x7f and high bytes stay, as ControlBytesAtTheEndsGo and HighBytesAreNeverTrimmed
// show), the last entry in the last section of a name winning, comment and header shapes, a NUL
// ending the text, and CRLF, LF and lone CR breaks.
INSTANTIATE_TEST_SUITE_P(
    Parsing, LookupTest,
    testing::Values(
        LookupRow{"NamesIgnoreAsciiCase", "[Environment]\r\nLights = 1\r\n", "environment", "lights", "1"},
        LookupRow{"UpperCaseRequestFindsLowerCase", "[sound]\r\nvolume=7\r\n", "SOUND", "VOLUME", "7"},
        LookupRow{"BlanksAndTabsBesideEqualsGo", "[s]\r\n lights\t=\t1 \r\n", "s", "lights", "1"},
        LookupRow{"ControlBytesAtTheEndsGo", "[s]\r\n\x01lights=1\x7f\x1f\r\n", "s", "lights", "1\x7f"},
        LookupRow{"HighBytesAreNeverTrimmed",
                  "[s]\r\n\xA0"
                  "a=1\xA0\r\n",
                  "s",
                  "\xA0"
                  "a",
                  "1\xA0"},
        LookupRow{"ValueKeepsLaterEquals", "[s]\r\nname=a=b\r\n", "s", "name", "a=b"},
        LookupRow{"ValueKeepsInnerBlanks", "[s]\r\nname =  Taro  Yamada \r\n", "s", "name", "Taro  Yamada"},
        LookupRow{"EmptyValueIsNotTheDefault", "[s]\r\nkey=\r\n", "s", "key", ""},
        LookupRow{"LineWithoutEqualsIsNotFound", "[s]\r\nkey\r\n", "s", "key", std::nullopt},
        LookupRow{"EmptyNameIsFound", "[s]\r\n = x\r\n", "s", "", "x"},
        LookupRow{"LastEntryOfTheNameCounts", "[s]\r\na=1\r\nA=2\r\n", "s", "a", "2"},
        LookupRow{"LastSectionOfTheNameCounts", "[s]\r\na=1\r\n[t]\r\n[S]\r\nb=2\r\n", "s", "b", "2"},
        LookupRow{"EarlierSectionOfTheNameIsNotSearched", "[s]\r\na=1\r\n[t]\r\n[s]\r\nb=2\r\n", "s", "a",
                  std::nullopt},
        LookupRow{"MissingSection", "[s]\r\na=1\r\n", "t", "a", std::nullopt},
        LookupRow{"TrailingBlankInTheRequestDoesNotMatch", "[sound]\r\na=1\r\n", "sound ", "a", std::nullopt},
        LookupRow{"BlanksInsideANameMustMatch", "[s]\r\na b=1\r\n", "s", "ab", std::nullopt},
        LookupRow{"BlanksInsideANameAreKept", "[s]\r\na  b = 1\r\n", "s", "a  b", "1"},
        LookupRow{"SpacedRequestDoesNotFindTheEntry", "[s]\r\na=b\r\n", "s", "a = b", std::nullopt},
        LookupRow{"SemicolonLineIsAComment", "[s]\r\n;a=1\r\n", "s", ";a", std::nullopt},
        LookupRow{"IndentedSemicolonLineIsAComment", "[s]\r\n \t;a=1\r\n", "s", ";a", std::nullopt},
        LookupRow{"HashStartsNoComment", "[s]\r\n#a=1\r\n", "s", "#a", "1"},
        LookupRow{"LinesAboveTheFirstHeaderBelongNowhere", "a=1\r\n[s]\r\n", "s", "a", std::nullopt},
        LookupRow{"HeaderWithTextAfterItIsNoHeader", "[s]\r\n[a] ; note\r\nb=1\r\n", "s", "b", "1"},
        LookupRow{"HeaderWithTextAfterItOpensNoSection", "[s]\r\n[a] ; note\r\nb=1\r\n", "a", "b", std::nullopt},
        LookupRow{"BlanksInsideBracketsGo", "[ sound ]\r\nv=1\r\n", "sound", "v", "1"},
        LookupRow{"EmptySectionName", "[]\r\nv=1\r\n", "", "v", "1"},
        LookupRow{"IndentedHeader", "  [s]  \r\nv=1\r\n", "s", "v", "1"},
        LookupRow{"LoneBracketIsNoHeader", "[s]\r\n[\r\nv=1\r\n", "s", "v", "1"},
        LookupRow{"HeaderHoldingEquals", "[a=b]\r\nv=1\r\n", "a=b", "v", "1"},
        LookupRow{"NulEndsTheText", "[s]\r\na=1\0\r\nb=2\r\n"s, "s", "b", std::nullopt},
        LookupRow{"ValueBeforeTheNulIsRead", "[s]\r\na=1\0=2\r\n"s, "s", "a", "1"},
        LookupRow{"LfLineEnds", "[s]\na=1\nb=2\n", "s", "b", "2"},
        LookupRow{"CrLineEnds", "[s]\ra=1\rb=2\r", "s", "b", "2"},
        LookupRow{"MixedLineEnds", "[s]\r\na=1\rb=2\n", "s", "b", "2"},
        LookupRow{"LastLineWithoutBreak", "[s]\r\nb=2", "s", "b", "2"},
        LookupRow{"ByteOrderMarkBeforeTheFirstHeader", "\xEF\xBB\xBF[s]\r\nb=2\r\n", "s", "b", "2"},
        LookupRow{"InvalidShiftJisNameKeptByteForByte", "[\x81]\r\n\x81=\x82\r\n", "\x81", "\x81", "\x82"},
        LookupRow{"TrailByteIsNotUpperCased",
                  "[s]\r\n\x82"
                  "a=1\r\n",
                  "s",
                  "\x82"
                  "A",
                  std::nullopt}),
    [](const testing::TestParamInfo<LookupRow>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ plain form

struct FormRow {
  // Suffix of the generated test name, as in LookupRow.
  const char* name;
  std::string text;
  // Expected PlainText: CRLF after every kept line and one empty line after each section, so "[s]"
  // alone becomes "[s]\r\n\r\n" and an empty text gives no bytes.
  std::string plain;
};

// Each row checks the plain form and then cross-checks the spaced form against the line-list
// route.
class PlainFormTest : public testing::TestWithParam<FormRow> {};

TEST_P(PlainFormTest, ParsesToThePlainForm) {
  const FormRow& row = GetParam();
  const IniDocument doc = IniDocument::Parse(row.text);
  // Compared byte for byte, so a changed line break or a lost trailing empty line fails the row.
  EXPECT_EQ(doc.PlainText(), row.plain);
  // The direct spaced form equals the one made through a line list.
  EXPECT_EQ(doc.SpacedText(), SpacedByLineList(doc));
}

// Rows show what the plain form drops: comments, blank lines, lines above the first header and all
// text after a NUL. They also show what it keeps: bare lines, duplicates, letter case, inner
// control bytes, high bytes, and a leading byte order mark even when nothing else is left.
INSTANTIATE_TEST_SUITE_P(
    Parsing, PlainFormTest,
    testing::Values(
        FormRow{"EditorStateFile", "[MainForm]\r\nLeft=100\r\nTop=120\r\n[Settings]\r\nFilename=\r\n",
                "[MainForm]\r\nLeft=100\r\nTop=120\r\n\r\n[Settings]\r\nFilename=\r\n\r\n"},
        FormRow{"EmptyTextGivesNoBytes", "", ""}, FormRow{"OnlyCommentsGiveNoBytes", "; a\r\n\r\n  \r\nx=1\r\n", ""},
        FormRow{"SectionWithoutEntries", "[s]", "[s]\r\n\r\n"},
        FormRow{"CommentsBlankAndEarlyLinesVanish", "top=1\r\n[s]\r\n\r\n;c\r\n \t\r\na=1\r\n", "[s]\r\na=1\r\n\r\n"},
        FormRow{"DuplicateSectionsAndEntriesStay", "[s]\r\na=1\r\na=2\r\n[t]\r\n[s]\r\nb=2\r\n",
                "[s]\r\na=1\r\na=2\r\n\r\n[t]\r\n\r\n[s]\r\nb=2\r\n\r\n"},
        FormRow{"LinesWithoutEqualsStay", "[s]\r\n# x \r\nbare\r\n", "[s]\r\n# x\r\nbare\r\n\r\n"},
        FormRow{"LetterCaseStays", "[Sound]\r\nVolume=Loud\r\n", "[Sound]\r\nVolume=Loud\r\n\r\n"},
        FormRow{"BlanksBesideFirstEqualsGo", "[s]\r\n a \t= b = c \r\n", "[s]\r\na=b = c\r\n\r\n"},
        FormRow{"HeaderTrimmedInside", "[ sound ]\r\n[]\r\n", "[sound]\r\n\r\n[]\r\n\r\n"},
        FormRow{"HeaderWithNoteIsABareLine", "[a] ; note\r\n[s]\r\n[a] ; note\r\n", "[s]\r\n[a] ; note\r\n\r\n"},
        FormRow{"LoneBracketIsABareLine", "[\r\n[s]\r\n[\r\n]\r\n", "[s]\r\n[\r\n]\r\n\r\n"},
        FormRow{"HeaderHoldingEquals", "[a = b]\r\nx = 1\r\n", "[a = b]\r\nx=1\r\n\r\n"},
        FormRow{"BracketsInsideAnEntryOpenNoSection", "[s]\r\na=[t]\r\n [u] x\r\n", "[s]\r\na=[t]\r\n[u] x\r\n\r\n"},
        FormRow{"HeadersAfterLoneCrAndLfCr", "[s]\ra=1\r[t]\n\r[u]", "[s]\r\na=1\r\n\r\n[t]\r\n\r\n[u]\r\n\r\n"},
        FormRow{"ControlBytesAroundAHeader", "\x01\t[s]\x02\r\na=1\r\n", "[s]\r\na=1\r\n\r\n"},
        FormRow{"BracketsInsideAHeader", "[[s]]\r\n", "[[s]]\r\n\r\n"},
        FormRow{"TextAfterNulIsGone", "[s]\r\na=1\0[t]\r\nb=2\r\n"s, "[s]\r\na=1\r\n\r\n"},
        FormRow{"OnlyControlBytesVanish", "[s]\r\n\x01\x02\x1f\r\n\t\x0b\x0c\r\n", "[s]\r\n\r\n"},
        FormRow{"ControlBytesBesideEqualsGo",
                "[s]\r\na\x01=\x02"
                "b\r\n",
                "[s]\r\na=b\r\n\r\n"},
        FormRow{"ControlBytesInsideStay", "[s]\r\na\x01x=y\x02z\r\n", "[s]\r\na\x01x=y\x02z\r\n\r\n"},
        FormRow{"HighBytesStay", "[\x82\xA0]\r\n\x81\x40=\xFF\xFE\r\n\xFD\r\n",
                "[\x82\xA0]\r\n\x81\x40=\xFF\xFE\r\n\xFD\r\n\r\n"},
        FormRow{"ByteOrderMarkKept", "\xEF\xBB\xBF[s]\na=1\n", "\xEF\xBB\xBF[s]\r\na=1\r\n\r\n"},
        FormRow{"ByteOrderMarkOfAnEmptyText", "\xEF\xBB\xBF", "\xEF\xBB\xBF"}),
    [](const testing::TestParamInfo<FormRow>& info) { return std::string(info.param.name); });

// Rows whose input is already, or almost, in the spaced form.
struct SpacedRow {
  const char* name;
  std::string text;
  // Expected SpacedText: " = " around the first "=" of each entry line, CRLF breaks, exactly one
  // empty line after each section.
  std::string spaced;
};

// Each row checks both spaced routes against one fixed expectation, so a failure shows which route
// strays.
class SpacedAsReadTest : public testing::TestWithParam<SpacedRow> {};

// A section read in the spaced form goes out as it was read; text that only
// nearly has that form must still come out respaced, line by line.
TEST_P(SpacedAsReadTest, GivesTheSpacedForm) {
  const SpacedRow& row = GetParam();
  const IniDocument doc = IniDocument::Parse(row.text);
  // The document's own renderer, which may reuse text as read.
  EXPECT_EQ(doc.SpacedText(), row.spaced);
  // The line-list route, built only from the plain form, so it cannot reuse text as read.
  EXPECT_EQ(SpacedByLineList(doc), row.spaced);
}

// Already-spaced text passes unchanged. In near misses, a second empty line or an empty line
// inside a section is dropped, LF or lone CR becomes CRLF, and doubled blanks or tabs beside "="
// shrink to one blank. Trailing blanks and comments go, and a missing final empty line is added.
INSTANTIATE_TEST_SUITE_P(
    Sections, SpacedAsReadTest,
    testing::Values(
        SpacedRow{"AlreadySpaced", "[s]\r\na = 1\r\nbare\r\nurl = a=b\r\n\r\n[t]\r\n\r\n",
                  "[s]\r\na = 1\r\nbare\r\nurl = a=b\r\n\r\n[t]\r\n\r\n"},
        SpacedRow{"HeaderHoldingEquals", "[a=b]\r\nx = 1\r\n\r\n", "[a=b]\r\nx = 1\r\n\r\n"},
        SpacedRow{"EmptyNameAndEmptyValue", "[s]\r\n = x\r\nkey = \r\n\r\n", "[s]\r\n = x\r\nkey = \r\n\r\n"},
        SpacedRow{"SecondEmptyLine", "[s]\r\na = 1\r\n\r\n\r\n", "[s]\r\na = 1\r\n\r\n"},
        SpacedRow{"EmptyLineInsideTheSection", "[s]\r\na = 1\r\n\r\nb = 2\r\n\r\n", "[s]\r\na = 1\r\nb = 2\r\n\r\n"},
        SpacedRow{"NoEmptyLineAtTheEnd", "[s]\r\na = 1\r\n", "[s]\r\na = 1\r\n\r\n"},
        SpacedRow{"BlankLineAsTheEmptyLine", "[s]\r\na = 1\r\n \r\n", "[s]\r\na = 1\r\n\r\n"},
        SpacedRow{"LfBreaks", "[s]\na = 1\n\n", "[s]\r\na = 1\r\n\r\n"},
        SpacedRow{"LfAfterOneLine", "[s]\r\na = 1\nb = 2\r\n\r\n", "[s]\r\na = 1\r\nb = 2\r\n\r\n"},
        SpacedRow{"LoneCrAfterOneLine", "[s]\r\na = 1\rb = 2\r\n\r\n", "[s]\r\na = 1\r\nb = 2\r\n\r\n"},
        SpacedRow{"LoneCrAfterTheEmptyLine", "[s]\r\na = 1\r\n\r", "[s]\r\na = 1\r\n\r\n"},
        SpacedRow{"CrCrLfAfterALine", "[s]\r\na = 1\r\r\n\r\n", "[s]\r\na = 1\r\n\r\n"},
        SpacedRow{"TwoBlanksBesideEquals", "[s]\r\na  =  1\r\n\r\n", "[s]\r\na = 1\r\n\r\n"},
        SpacedRow{"TabsBesideEquals", "[s]\r\na\t=\t1\r\n\r\n", "[s]\r\na = 1\r\n\r\n"},
        SpacedRow{"UnspacedEntry", "[s]\r\na = 1\r\nb=2\r\n\r\n", "[s]\r\na = 1\r\nb = 2\r\n\r\n"},
        SpacedRow{"TrailingBlankOnALine", "[s]\r\na = 1 \r\n\r\n", "[s]\r\na = 1\r\n\r\n"},
        SpacedRow{"CommentInside", "[s]\r\n;c\r\na = 1\r\n\r\n", "[s]\r\na = 1\r\n\r\n"},
        SpacedRow{"CommentShapedLikeAnEntry", "[s]\r\na = 1\r\n;b = 2\r\n\r\n", "[s]\r\na = 1\r\n\r\n"},
        SpacedRow{"ControlByteBesideTheSpacedEquals", "[s]\r\na\x01 = 1\r\n\r\n", "[s]\r\na = 1\r\n\r\n"},
        SpacedRow{"LeadingBlankBeforeAnEntry", "[s]\r\n a = 1\r\n\r\n", "[s]\r\na = 1\r\n\r\n"},
        SpacedRow{"BracketsInsideAValue", "[s]\r\nurl = [x]\r\n\r\n", "[s]\r\nurl = [x]\r\n\r\n"},
        SpacedRow{"IndentedHeader", "[s]\r\na = 1\r\n\r\n  [t]\r\nb = 2\r\n\r\n",
                  "[s]\r\na = 1\r\n\r\n[t]\r\nb = 2\r\n\r\n"},
        SpacedRow{"BlanksInsideBrackets", "[ s ]\r\na = 1\r\n\r\n", "[s]\r\na = 1\r\n\r\n"},
        SpacedRow{"LinesAboveTheFirstHeader", "x = 1\r\n\r\n[s]\r\na = 1\r\n\r\n", "[s]\r\na = 1\r\n\r\n"},
        SpacedRow{"NulAfterTheEmptyLine", "[s]\r\na = 1\r\n\r\n\0[t]\r\n"s, "[s]\r\na = 1\r\n\r\n"},
        SpacedRow{"NulBeforeTheEmptyLine", "[s]\r\na = 1\r\n\0\r\n"s, "[s]\r\na = 1\r\n\r\n"},
        SpacedRow{"ByteOrderMarkFirst", "\xEF\xBB\xBF[s]\r\na = 1\r\n\r\n", "\xEF\xBB\xBF[s]\r\na = 1\r\n\r\n"}),
    [](const testing::TestParamInfo<SpacedRow>& info) { return std::string(info.param.name); });

// Header "[a=b]" keeps its "=" tight, and only the first "=" of "name=a=b" is spaced. An empty
// value gives "key = " with a trailing blank, an empty name gives " = x" with a leading blank, and
// the bare line passes unchanged.
TEST(SpacedFormTest, RespacesEntriesButNotHeaders) {
  const IniDocument doc = IniDocument::Parse("[a=b]\r\nlights=1\r\nname=a=b\r\nkey=\r\n=x\r\nbare\r\n");
  const std::string spaced = "[a=b]\r\nlights = 1\r\nname = a=b\r\nkey = \r\n = x\r\nbare\r\n\r\n";
  EXPECT_EQ(SpacedByLineList(doc), spaced);
  EXPECT_EQ(doc.SpacedText(), spaced);
}

// Parsing trims the leading blank from " a=b". The spaced line "name = a=b" then reads back as
// name "name" and value "a=b", because the name ends at the first "=".
TEST(SpacedFormTest, ReadsBackIntoTheSameDocument) {
  const IniDocument doc = IniDocument::Parse("[s]\r\nlights=1\r\nname= a=b\r\nkey=\r\n=x\r\n[t]\r\nbare\r\n");
  const IniDocument again = IniDocument::Parse(doc.SpacedText());
  // The plain forms match, so every section, entry and bare line survives the spaced round trip.
  EXPECT_EQ(again.PlainText(), doc.PlainText());
  EXPECT_EQ(again.ReadString("s", "name", kDefault), "a=b");
}

// ---------------------------------------------------------------- writes

TEST(WriteStringTest, ReplacesInPlaceInTheCallersCase) {
  // Section "S" and key "Lights" match "[s]" and "lights" with case ignored.
  IniDocument doc = IniDocument::Parse("[s]\r\nlights=0\r\nshadow=1\r\n");
  doc.WriteString("S", "Lights", "1");
  // The replaced line takes the caller's spelling "Lights", stays in place ahead of shadow, and
  // the header keeps its own spelling "[s]".
  EXPECT_EQ(doc.PlainText(), "[s]\r\nLights=1\r\nshadow=1\r\n\r\n");
  EXPECT_EQ(doc.ReadString("s", "LIGHTS", kDefault), "1");
}

// Only the last "a" changes, the same one a lookup reads, so the earlier a=1 stays as it was.
TEST(WriteStringTest, ReplacesTheLastOfDuplicateEntries) {
  IniDocument doc = IniDocument::Parse("[s]\r\na=1\r\nb=0\r\na=2\r\n");
  doc.WriteString("s", "a", "3");
  EXPECT_EQ(doc.PlainText(), "[s]\r\na=1\r\nb=0\r\na=3\r\n\r\n");
}

// A line without "=" is not an entry, so "key" alone is not replaced.
TEST(WriteStringTest, AppendsBesideABareLineOfThatName) {
  IniDocument doc = IniDocument::Parse("[s]\r\nkey\r\nz=1\r\n");
  doc.WriteString("s", "key", "v");
  // The new entry goes to the end of the section, after z=1, not beside the bare line.
  EXPECT_EQ(doc.PlainText(), "[s]\r\nkey\r\nz=1\r\nkey=v\r\n\r\n");
  EXPECT_EQ(doc.ReadString("s", "key", kDefault), "v");
}

// With two "[s]" sections, writes land in the last one, the same one lookups search.
TEST(WriteStringTest, AppendsToTheLastSectionOfTheName) {
  IniDocument doc = IniDocument::Parse("[s]\r\na=1\r\n[t]\r\n[s]\r\nb=2\r\n");
  doc.WriteString("s", "c", "3");
  EXPECT_EQ(doc.PlainText(), "[s]\r\na=1\r\n\r\n[t]\r\n\r\n[s]\r\nb=2\r\nc=3\r\n\r\n");
}

// A missing section is appended after every existing one, spelled as in its first write.
TEST(WriteStringTest, MissingSectionGoesAtTheEndInTheCallersCase) {
  IniDocument doc = IniDocument::Parse("[a]\r\nx=1\r\n[b]\r\n");
  doc.WriteString("Player", "name", "Taro");
  // "PLAYER" finds the "Player" section just created, so no second section appears.
  doc.WriteString("PLAYER", "team", "2");
  EXPECT_EQ(doc.PlainText(), "[a]\r\nx=1\r\n\r\n[b]\r\n\r\n[Player]\r\nname=Taro\r\nteam=2\r\n\r\n");
  EXPECT_EQ(doc.SpacedText(), SpacedByLineList(doc));
}

// An existing header keeps its spelling even when the caller writes in other case.
TEST(WriteStringTest, HeaderKeepsItsLetterCase) {
  IniDocument doc = IniDocument::Parse("[Sound]\r\n");
  doc.WriteString("SOUND", "v", "1");
  EXPECT_EQ(doc.PlainText(), "[Sound]\r\nv=1\r\n\r\n");
}

// Trimming happens only when text is parsed: WriteString stores " x " whole.
TEST(WriteStringTest, ValueIsStoredAsPassedAndReadsBackTrimmed) {
  IniDocument doc = IniDocument::Parse("[player]\r\nname=old\r\n");
  doc.WriteString("player", "name", " x ");
  // The stored value is read back with its blanks.
  EXPECT_EQ(doc.ReadString("player", "name", kDefault), " x ");
  // " = " plus the value's own leading blank makes two blanks after the "=".
  EXPECT_EQ(doc.SpacedText(), "[player]\r\nname =  x \r\n\r\n");
  // Reparsing the spaced form trims the value to "x", so blanks at a value's ends do not survive a
  // save.
  EXPECT_EQ(IniDocument::Parse(doc.SpacedText()).ReadString("player", "name", kDefault), "x");
}

// A default-constructed document starts empty and takes any bytes as section, key or value.
TEST(WriteStringTest, NamesAndValuesAreNeverRefused) {
  IniDocument doc;
  // Empty section, key and value become header "[]" and line "=".
  doc.WriteString("", "", "");
  doc.WriteString("a b", "k=q", "v=w");
  doc.WriteString("s", "key", "line\r\nbreak\0nul"s);
  // The empty key finds the "=" line with its empty value, not the default.
  EXPECT_EQ(doc.ReadString("", "", kDefault), "");
  // The line's name ends at its first "=", inside the key.
  EXPECT_EQ(doc.ReadString("a b", "k", kDefault), "q=v=w");
  // The document still holds the written text as one line, so the CRLF and NUL inside come back
  // unsplit.
  EXPECT_EQ(doc.ReadString("s", "key", kDefault), "line\r\nbreak\0nul"s);
  // The s literal keeps the NUL in the expected text.
  EXPECT_EQ(doc.PlainText(), "[]\r\n=\r\n\r\n[a b]\r\nk=q=v=w\r\n\r\n[s]\r\nkey=line\r\nbreak\0nul\r\n\r\n"s);
  // A value's line break is written as it is; only the line's first "=" is respaced.
  EXPECT_EQ(doc.SpacedText(), "[]\r\n = \r\n\r\n[a b]\r\nk = q=v=w\r\n\r\n[s]\r\nkey = line\r\nbreak\0nul\r\n\r\n"s);
}

// Key "[k" and value "v]" make the line "[k=v]", shaped like a header.
TEST(WriteStringTest, WrittenLineShapedLikeAHeaderIsNotRespaced) {
  IniDocument doc = IniDocument::Parse("[s]\r\n");
  doc.WriteString("s", "[k", "v]");
  // The spaced form treats that line as a header and leaves its "=" untouched.
  EXPECT_EQ(doc.SpacedText(), "[s]\r\n[k=v]\r\n\r\n");
  // The line-list route makes the same choice, so both routes agree on header-shaped lines.
  EXPECT_EQ(SpacedByLineList(doc), doc.SpacedText());
}

// Parse takes a file name as second argument here; Clear empties the sections.
TEST(WriteStringTest, ClearLeavesOnlyLaterWrites) {
  IniDocument doc = IniDocument::Parse("[MainForm]\r\nLeft=1\r\n[Settings]\r\nFilename=x\r\n", "state.ini");
  doc.Clear();
  // Nothing is left, not even an empty header.
  EXPECT_EQ(doc.PlainText(), "");
  // Lookups after Clear find nothing.
  EXPECT_EQ(doc.ReadString("MainForm", "Left", kDefault), kDefault);
  doc.WriteString("Settings", "Filename", "y");
  // Later writes build from scratch and bring back only what they write.
  EXPECT_EQ(doc.PlainText(), "[Settings]\r\nFilename=y\r\n\r\n");
}

// The copy is made after parsing, and each side is then written.
TEST(WriteStringTest, CopiesOfADocumentAreIndependent) {
  IniDocument first = IniDocument::Parse("[s]\r\na=1\r\n");
  IniDocument second = first;
  second.WriteString("s", "a", "2");
  first.WriteString("t", "b", "3");
  // The test fails if a write to one copy shows up in the other.
  EXPECT_EQ(first.PlainText(), "[s]\r\na=1\r\n\r\n[t]\r\nb=3\r\n\r\n");
  EXPECT_EQ(second.PlainText(), "[s]\r\na=2\r\n\r\n");
}

// Many sections and long sections take the indexed lookups; a plain list of
// lines following the rules word for word must agree with them throughout.
class ReferenceDocument {
 public:
  // Searches the last section of the name, scanning its lines from the back. It takes the first
  // line whose text before its first "=" equals the key with ASCII case ignored, and returns the
  // rest. Nothing is trimmed, which fits because the generated names hold no blanks.
  std::optional<std::string> Read(const std::string& section, const std::string& key) const {
    const Section* found = FindSection(section);
    if (!found) return std::nullopt;
    for (auto line = found->lines.rbegin(); line != found->lines.rend(); ++line) {
      const std::size_t equals = line->find('=');
      if (equals != std::string::npos && Upper(line->substr(0, equals)) == Upper(key)) {
        return line->substr(equals + 1);
      }
    }
    return std::nullopt;
  }
  // Mirrors WriteString: replaces the last matching line in the key's given spelling, or appends
  // the line. A missing section is created at the end with the caller's spelling.
  void Write(const std::string& section, const std::string& key, const std::string& value) {
    Section* found = FindSection(section);
    // The pointer from emplace_back is used only before any further growth of sections_, so it
    // stays valid for this call.
    if (!found) found = &sections_.emplace_back(Section{section, {}});
    for (auto line = found->lines.rbegin(); line != found->lines.rend(); ++line) {
      const std::size_t equals = line->find('=');
      if (equals != std::string::npos && Upper(line->substr(0, equals)) == Upper(key)) {
        *line = key + "=" + value;
        return;
      }
    }
    found->lines.push_back(key + "=" + value);
  }
  // Every section, empty or not, becomes header, lines and one empty line, matching the plain
  // form.
  std::string Plain() const {
    std::string text;
    for (const Section& section : sections_) {
      text += "[" + section.name + "]\r\n";
      for (const std::string& line : section.lines) text += line + "\r\n";
      text += "\r\n";
    }
    return text;
  }

 private:
  // Sections in creation order, duplicates allowed in principle, though Write only adds a name
  // that is missing.
  struct Section {
    std::string name;
    std::vector<std::string> lines;
  };
  // ASCII letters only: 'k' (107) minus 32 gives 'K' (75), and every other byte is left alone.
  static std::string Upper(std::string text) {
    for (char& c : text) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    return text;
  }
  // Scanning from the back makes the last section of a name win, as in the document.
  const Section* FindSection(const std::string& name) const {
    for (auto s = sections_.rbegin(); s != sections_.rend(); ++s) {
      if (Upper(s->name) == Upper(name)) return &*s;
    }
    return nullptr;
  }
  // The non-const overload reuses the const search so the matching rule lives in one place.
  Section* FindSection(const std::string& name) { return const_cast<Section*>(std::as_const(*this).FindSection(name)); }
  std::vector<Section> sections_;
};

// Drives the document and the reference with the same random writes and reads, then compares every
// answer.
TEST(IndexedLookupTest, AgreesWithTheRulesOnManySectionsAndLongSections) {
  // A fixed seed makes any failure repeat on every run.
  std::mt19937 random(20240601);
  // Gives 0 to count-1; the modulo bias does not matter for a test.
  const auto pick = [&random](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
  const auto name = [&](const char* stem, int count) {
    std::string text = stem + std::to_string(pick(count));
    // The same name in another letter case now and then.
    if (pick(3) == 0) text[0] = static_cast<char>(text[0] - 32);
    return text;
  };

  IniDocument doc;
  ReferenceDocument reference;
  // With 40 section names and 300 keys, sections grow to hundreds of lines, and about half of 6000
  // steps are writes.
  for (int step = 0; step < 6000; ++step) {
    const std::string section = name("sec", 40);
    const std::string key = name("key", 300);
    if (pick(2) == 0) {
      const std::string value = std::to_string(step);
      doc.WriteString(section, key, value);
      reference.Write(section, key, value);
    } else {
      // ASSERT stops at the first disagreement, and the message names the step and the pair.
      ASSERT_EQ(doc.ReadString(section, key, kDefault), reference.Read(section, key).value_or(std::string(kDefault)))
          << "step " << step << ": " << section << "/" << key;
    }
  }
  // Same order of sections and lines, and the same spellings from first creation or last write.
  EXPECT_EQ(doc.PlainText(), reference.Plain());

  // Parsed again, the same lookups run over sections as read.
  const IniDocument parsed = IniDocument::Parse(doc.SpacedText());
  EXPECT_EQ(parsed.PlainText(), reference.Plain());
  for (int step = 0; step < 2000; ++step) {
    const std::string section = name("sec", 40);
    const std::string key = name("key", 300);
    // The 2000 reads use the same name generator, so they hit and miss as before.
    ASSERT_EQ(parsed.ReadString(section, key, kDefault), reference.Read(section, key).value_or(std::string(kDefault)));
  }
}

// Fifty headers cycle "[s0]" to "[s9]", so each name appears five times. The last "[s3]" is the
// one with i = 43, holding v=43.
TEST(IndexedLookupTest, DuplicateSectionsAmongManyFindTheLast) {
  std::string text;
  for (int i = 0; i < 50; ++i) text += "[s" + std::to_string(i % 10) + "]\r\nv=" + std::to_string(i) + "\r\n";
  IniDocument doc = IniDocument::Parse(text);
  // "S3" with other case still reaches the last [s3], where v is 43 rather than 3, 13, 23 or 33.
  EXPECT_EQ(doc.ReadString("S3", "v", kDefault), "43");
  // The write lands in the last [s3] only.
  doc.WriteString("s3", "w", "x");
  EXPECT_EQ(doc.ReadString("s3", "v", kDefault), "43");
  // Only the last [s3] took the line.
  EXPECT_EQ(IniDocument::Parse(doc.SpacedText()).PlainText(), doc.PlainText());
  // The new line w=x follows v=43 in the last [s3].
  EXPECT_NE(doc.PlainText().find("[s3]\r\nv=43\r\nw=x\r\n"), std::string::npos);
  // The [s3] holding v=33 ends at its empty line, so it did not take the write.
  EXPECT_NE(doc.PlainText().find("[s3]\r\nv=33\r\n\r\n"), std::string::npos);
}

// ----------------------------------------------------------------- files

TEST(OpenTest, NothingToReadGivesAnEmptyDocument) {
  // Each path here has nothing to read.
  TempDir dir;
  WriteBytes(dir / "empty.cfg", "");
  // A missing file, an empty name, a folder and an empty file all give an empty document without
  // an exception.
  for (const std::string& name : {dir / "missing.cfg", std::string(), dir.path(), dir / "empty.cfg"}) {
    const IniDocument doc = IniDocument::Open(name);
    EXPECT_EQ(doc.PlainText(), "") << name;
  }
}

// Open may keep the file's text as it is read when that text is already the
// spaced form; whatever it does, the document must be the one Parse makes.
TEST(OpenTest, GivesTheDocumentParseGives) {
  // These cover an already-spaced text, a byte order mark, an unspaced entry in the middle, a
  // missing final empty line, a NUL after an empty line, a doubled empty line, LF breaks, a text
  // with no break, and an empty name with an empty value.
  const std::string texts[] = {
      "[s]\r\na = 1\r\n\r\n[t]\r\nbare\r\n\r\n",
      "\xEF\xBB\xBF[s]\r\na = 1\r\n\r\n",
      "[s]\r\na = 1\r\nb=2\r\nc = 3\r\n\r\n[t]\r\nd = 4\r\n\r\n",
      "[s]\r\na = 1\r\n\r\n[t]\r\nd = 4\r\n",
      "[s]\r\na = 1\r\n\r\n\0[t]\r\nd = 4\r\n\r\n"s,
      "[s]\r\na = 1\r\n\r\n\r\n[t]\r\n\r\n",
      "[s]\na = 1\n\n",
      "[s]",
      "[]\r\n = \r\n\r\n",
  };
  TempDir dir;
  const std::string file = dir / "config.cfg";
  // One file is rewritten for every text, so each Open reads only that text.
  for (const std::string& text : texts) {
    WriteBytes(file, text);
    IniDocument opened = IniDocument::Open(file);
    IniDocument parsed = IniDocument::Parse(text);
    EXPECT_EQ(opened.PlainText(), parsed.PlainText()) << text;
    EXPECT_EQ(opened.SpacedText(), parsed.SpacedText()) << text;
    // A lookup in the second section, which some texts cut off at a NUL.
    EXPECT_EQ(opened.ReadString("t", "d", kDefault), parsed.ReadString("t", "d", kDefault)) << text;
    // The same write on both; any text Open kept as read must then yield to the changed section.
    opened.WriteString("s", "a", "x");
    parsed.WriteString("s", "a", "x");
    EXPECT_EQ(opened.SpacedText(), parsed.SpacedText()) << text;
    // The opened document's spaced form also matches the line-list route after the write.
    EXPECT_EQ(opened.SpacedText(), SpacedByLineList(opened)) << text;
  }
}

// A file already in the spaced form, loaded, edited and saved.
TEST(OpenTest, FileInTheSpacedFormIsUnchangedByLoadAndSave) {
  TempDir dir;
  const std::string file = dir / "config.cfg";
  const std::string text = "[environment]\r\nlights = 1\r\n\r\n[player]\r\nname = Player\r\nteam = 2\r\n\r\n";
  WriteBytes(file, text);
  IniDocument doc = IniDocument::Open(file);
  EXPECT_EQ(doc.SpacedText(), text);
  doc.WriteString("player", "name", "Taro");
  SaveSpacedText(file, doc);
  // Only the changed value differs; every other byte, including the empty lines, comes back as
  // read.
  EXPECT_EQ(ReadBytes(file), "[environment]\r\nlights = 1\r\n\r\n[player]\r\nname = Taro\r\nteam = 2\r\n\r\n");
}

// Junk above the first header, an LF break, a spaced entry and a comment, all to be normalized.
TEST(SaveTest, SavePlainWritesExactlyThePlainForm) {
  TempDir dir;
  const std::string file = dir / "state.ini";
  WriteBytes(file, "junk\r\n[MainForm]\nLeft = 100\n;c\nTop=120\n[Settings]\nFilename=\n");
  IniDocument doc = IniDocument::Open(file);
  doc.WriteString("MainForm", "Top", "130");
  doc.SavePlain();
  // SavePlain writes to the file the document was opened from: junk and comment gone, "Left = 100"
  // tightened, CRLF breaks, Top updated.
  EXPECT_EQ(ReadBytes(file), "[MainForm]\r\nLeft=100\r\nTop=130\r\n\r\n[Settings]\r\nFilename=\r\n\r\n");
}

// An emptied document saved over a file with content.
TEST(SaveTest, ClearedDocumentReplacesTheWholeFile) {
  TempDir dir;
  const std::string file = dir / "state.ini";
  WriteBytes(file, "[Old]\r\nx=1\r\n");
  IniDocument doc = IniDocument::Open(file);
  doc.Clear();
  doc.SavePlain();
  // The save writes zero bytes rather than leaving the old text.
  EXPECT_EQ(ReadBytes(file), "");
  doc.WriteString("Settings", "Filename", "a.cfg");
  doc.SavePlain();
  // A later write and save give only the new section.
  EXPECT_EQ(ReadBytes(file), "[Settings]\r\nFilename=a.cfg\r\n\r\n");
}

TEST(SaveTest, SavePlainIntoAMissingFolderIsTheCreateError) {
  TempDir dir;
  // The folder "gone" does not exist, so the file cannot be created.
  const std::string file = dir / "gone/state.ini";
  // Constructing from a name gives an empty document bound to that file.
  IniDocument doc(file);
  doc.WriteString("s", "a", "1");
  try {
    doc.SavePlain();
    FAIL() << "no error";
  } catch (const platform::EFCreateError& error) {
    // The message carries the full path between its fixed parts.
    EXPECT_EQ(error.message(), "ファイル " + file + " を作成できません");
  }
}

TEST(SaveTest, DocumentWithoutAFileNameCannotBeSaved) {
  // A default-constructed document has no file name.
  IniDocument doc;
  doc.WriteString("s", "a", "1");
  try {
    doc.SavePlain();
    FAIL() << "no error";
  } catch (const platform::EFCreateError& error) {
    // The name slot is empty, leaving the two blanks of the fixed text side by side.
    EXPECT_EQ(error.message(), "ファイル  を作成できません");
  }
}

TEST(SaveTest, ClearKeepsTheByteOrderMark) {
  TempDir dir;
  const std::string file = dir / "state.ini";
  // A byte order mark ahead of a section.
  WriteBytes(file, "\xEF\xBB\xBF[MainForm]\r\nLeft=1\r\n");
  IniDocument doc = IniDocument::Open(file);
  // Clear drops the sections but keeps the mark.
  doc.Clear();
  doc.WriteString("MainForm", "Left", "2");
  doc.SavePlain();
  // The rewritten file still starts with the mark.
  EXPECT_EQ(ReadBytes(file), "\xEF\xBB\xBF[MainForm]\r\nLeft=2\r\n\r\n");
}

// A configuration file with a comment above the first header, a duplicate entry, tab spacing, LF
// and lone CR breaks, and a second [environment] section.
TEST(SaveTest, ConfigurationFileSurvivesLoadAndSave) {
  TempDir dir;
  const std::string file = dir / "config.cfg";
  WriteBytes(file,
             "; game options\r\n[environment]\r\nLights = 1\r\nshadow=0\r\nshadow=1\r\n\r\n"
             "[sound]\nvolume_bgm\t=\t40\n# note\nurl = http://x/?a=b\n[environment]\rbirdeye = 0\r");
  // Opened and saved in the spaced form.
  SaveSpacedText(file, IniDocument::Open(file));
  const std::string once = ReadBytes(file);
  // The comment goes, both shadow lines stay, the bare "# note" line stays, and the second
  // [environment] remains its own section.
  EXPECT_EQ(once,
            "[environment]\r\nLights = 1\r\nshadow = 0\r\nshadow = 1\r\n\r\n"
            "[sound]\r\nvolume_bgm = 40\r\n# note\r\nurl = http://x/?a=b\r\n\r\n"
            "[environment]\r\nbirdeye = 0\r\n\r\n");
  // A second load and save changes nothing, so the spaced form is a fixed point.
  SaveSpacedText(file, IniDocument::Open(file));
  EXPECT_EQ(ReadBytes(file), once);
  // Opening the saved file gives back the same spaced text.
  EXPECT_EQ(IniDocument::Open(file).SpacedText(), once);
}

// Checks that a header holding "=" is never respaced.
TEST(SaveTest, HeaderHoldingEqualsStaysOverRepeatedSaves) {
  TempDir dir;
  const std::string file = dir / "config.cfg";
  WriteBytes(file, "[a=b]\r\nx=1\r\n");
  // Three rounds, each reading the file the previous round saved.
  for (int round = 0; round < 3; ++round) {
    IniDocument doc = IniDocument::Open(file);
    EXPECT_EQ(doc.ReadString("a=b", "x", kDefault), "1") << "round " << round;
    SaveSpacedText(file, doc);
    // The header keeps "a=b"; only the entry gains " = ".
    EXPECT_EQ(ReadBytes(file), "[a=b]\r\nx = 1\r\n\r\n") << "round " << round;
  }
}

// The mark survives repeated spaced saves and then a plain save.
TEST(SaveTest, ByteOrderMarkIsKeptOverLoadAndSave) {
  TempDir dir;
  const std::string file = dir / "config.cfg";
  WriteBytes(file, "\xEF\xBB\xBF[player]\r\nname=Taro\r\n");
  for (int round = 0; round < 2; ++round) {
    IniDocument doc = IniDocument::Open(file);
    // PlainText begins with the mark, so it is kept in the document's text.
    EXPECT_TRUE(doc.PlainText().starts_with("\xEF\xBB\xBF")) << "the mark is seen";
    EXPECT_EQ(doc.ReadString("player", "name", kDefault), "Taro");
    // Writing the same value still goes through the write path.
    doc.WriteString("player", "name", "Taro");
    SaveSpacedText(file, doc);
    EXPECT_EQ(ReadBytes(file), "\xEF\xBB\xBF[player]\r\nname = Taro\r\n\r\n");
  }
  IniDocument doc = IniDocument::Open(file);
  // A plain save keeps the mark as well.
  doc.SavePlain();
  EXPECT_EQ(ReadBytes(file), "\xEF\xBB\xBF[player]\r\nname=Taro\r\n\r\n");
}

// ------------------------------------------------------------- bad input

TEST(BadInputTest, HugeSingleLineIsReadAndWrittenWhole) {
  // A 100 MiB value on one line.
  const std::size_t size = 100u << 20;
  std::string text = "[s]\r\nname=";
  text.append(size, 'x');
  text += "\r\n[t]\r\nv=1";
  const IniDocument doc = IniDocument::Parse(text);
  const std::string value = doc.ReadString("s", "name", kDefault);
  // The value comes back whole, with no cut or length limit.
  EXPECT_EQ(value.size(), size);
  EXPECT_EQ(value.find_first_not_of('x'), std::string::npos);
  // The section after the huge line is still found.
  EXPECT_EQ(doc.ReadString("t", "v", kDefault), "1");
  const std::string spaced = doc.SpacedText();
  // " = " twice, an empty line after each section.
  EXPECT_EQ(spaced.size(), text.size() + 2 * 2 + 2 * 2 + 2);
  // The tail shows the huge value ends with its own bytes, followed by the second section intact.
  EXPECT_TRUE(spaced.ends_with(std::string(8, 'x') + "\r\n\r\n[t]\r\nv = 1\r\n\r\n"));
}

// One 100 MiB line without "=" or break sits above any header.
TEST(BadInputTest, HugeLineWithoutBreaksOrEqualsIsDropped) {
  std::string text(100u << 20, '\xE0');
  text.insert(0, "\r\r\n");
  // It belongs to no section, so the plain form is empty.
  EXPECT_EQ(IniDocument::Parse(text).PlainText(), "");
  std::string blanks(50u << 20, ' ');
  // 50 MiB of blanks after a header form one blank line.
  blanks.insert(0, "[s]\n");
  // The blank line is dropped, and only the empty section remains.
  EXPECT_EQ(IniDocument::Parse(blanks).PlainText(), "[s]\r\n\r\n");
}

// A file of random bytes from 1 to 255, so no NUL cuts the text short.
TEST(BadInputTest, BinaryFileOpensAndSavesWithoutLoss) {
  TempDir dir;
  const std::string file = dir / "binary.cfg";
  std::mt19937 random(7);
  std::string bytes(1 << 16, '\0');
  // random() % 255 is 0 to 254, so adding 1 leaves out NUL.
  for (char& byte : bytes) byte = static_cast<char>(random() % 255 + 1);  // no NUL: all of it is text
  bytes.insert(0, "[s]\n");
  WriteBytes(file, bytes);
  const IniDocument doc = IniDocument::Open(file);
  // The spaced form is saved over the file.
  SaveSpacedText(file, doc);
  const IniDocument again = IniDocument::Open(file);
  // Reopening gives the same plain form, so nothing in the kept lines changed.
  EXPECT_EQ(again.PlainText(), doc.PlainText());
  // Fails if more than half of the file's bytes vanish from the plain form.
  EXPECT_GT(doc.PlainText().size(), bytes.size() / 2);
}

// Seeded random text over the bytes that matter to the parser: whatever it
// holds, the spaced form reads back into the same document, and the direct
// spaced form equals the one made through a line list.
TEST(BadInputTest, RandomTextSurvivesTheSpacedForm) {
  // The bytes the parser treats specially plus some letters and digits; "\r\n" appears twice to
  // weight line breaks.
  static constexpr char kAlphabet[] =
      "[]=;# \t\r\n\r\n\x01\x1f\x7f\x81\x82\xA0\xEF\xBB\xBF\xFF"
      "aAzZ09";
  // 400 fixed seeds with lengths 0 to 599, so failures repeat and can be replayed by seed.
  for (unsigned seed = 1; seed <= 400; ++seed) {
    std::mt19937 random(seed);
    std::string text(random() % 600, '\0');
    // sizeof minus 1 leaves out the literal's closing NUL.
    for (char& byte : text) byte = kAlphabet[random() % (sizeof kAlphabet - 1)];
    // Every seventh seed gets a NUL at one of size + 1 places, the end included.
    if (seed % 7 == 0) text.insert(random() % (text.size() + 1), 1, '\0');
    // Every fifth seed starts with a byte order mark, and seeds divisible by both also get the
    // NUL.
    if (seed % 5 == 0) text.insert(0, "\xEF\xBB\xBF");

    IniDocument doc = IniDocument::Parse(text);
    // Every third seed also writes an entry, creating or reusing "Sec".
    if (seed % 3 == 0) doc.WriteString("Sec", "key", "value");
    const std::string spaced = doc.SpacedText();
    // The two spaced routes must agree on every text.
    ASSERT_EQ(spaced, SpacedByLineList(doc)) << "seed " << seed;
    // The spaced form reparses to the same plain form, so no line is lost or altered.
    ASSERT_EQ(IniDocument::Parse(spaced).PlainText(), doc.PlainText()) << "seed " << seed;
  }
}

}  // namespace

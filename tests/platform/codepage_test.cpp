/*
 * Tests the conversions between the code page and UTF-8, the lead-byte test, NamesEqual, and the
 * display form that keeps every byte. There are three kinds of conversion: strict, lossy, and
 * display. kRoundTrips holds pairs that must convert exactly both ways and is reused for the
 * display round trip. The other tables fix each conversion's result on bytes or characters it
 * cannot carry. The strict conversions give nullopt for the whole text. The lossy one writes a
 * question mark per missing character and passes through bytes that are not UTF-8.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace platform {
namespace {

using namespace std::string_literals;

// One case: a label for failures, the code-page bytes and the UTF-8 text; where a table tests one
// direction only, the other side holds the expected output or is left empty.
struct Pair {
  const char* behaviour;
  std::string codePage;
  std::string utf8;
};

// Characters that both conversions must carry exactly, both ways.
const Pair kRoundTrips[] = {
    {"ASCII", "Taro Yamada 123", "Taro Yamada 123"},
    {"backslash stays a backslash", "C:\\cfg", "C:\\cfg"},
    {"tilde stays a tilde", "~", "~"},
    {"full-width tilde", "\x81\x60", "～"},
    {"circled one (NEC extension)", "\x87\x40", "①"},
    {"small roman one (IBM extension)", "\xFA\x40", "ⅰ"},
    {"parallel sign", "\x81\x61", "∥"},
    {"full-width hyphen-minus", "\x81\x7C", "－"},
    {"trail byte that is a backslash", "\x95\x5C\x83\x5C", "表ソ"},
    {"hiragana", "\x82\xA0", "あ"},
    {"half-width katakana", "\xA6", "ｦ"},
    {"kanji name", "\x91\xBE\x98\x59", "太郎"},
    {"NUL byte", "a\0b"s, "a\0b"s},
    {"empty", "", ""},
};

TEST(CodePage, ConvertsBothWaysExactly) {
  for (const auto& c : kRoundTrips) {
    SCOPED_TRACE(c.behaviour);
    // All three conversions must agree on every pair: whenever a text has a code-page form, the
    // strict and lossy results are the same bytes.
    EXPECT_EQ(CodePageToUtf8(c.codePage), c.utf8);
    EXPECT_EQ(Utf8ToCodePage(c.utf8), c.codePage);
    EXPECT_EQ(Utf8ToCodePageLossy(c.utf8), c.codePage);
  }
}

TEST(CodePage, BytesOutsideTheCodePageGiveNothing) {
  // Only the code-page side is fed in, and each case must fail as a whole: for "abc" followed by a
  // lead byte, the good prefix is not returned either.
  const Pair cases[] = {
      {"0xA0", "\xA0", ""},
      {"0xFD", "\xFD", ""},
      {"0xFF", "\xFF", ""},
      {"lead byte before a blank", "\x81\x20", ""},
      {"lead byte before DEL", "\x81\x7F", ""},
      {"unassigned double-byte code", "\x85\x40", ""},
      {"lead byte at the very end", "abc\x82", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CodePageToUtf8(c.codePage), std::nullopt) << c.behaviour;
}

TEST(CodePage, CharactersWithoutCodePageFormGiveNothingOrQuestionMarks) {
  // Here codePage is the lossy result, while the strict conversion refuses the whole text. One
  // question mark stands for each character, whatever its UTF-8 length.
  const Pair cases[] = {
      {"euro sign", "a?b", "a€b"},
      {"accented latin", "caf?", "café"},
      {"four-byte character is one mark", "?!", "😀!"},
      {"each missing character is a mark", "\x91\xBE??", "太€€"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    EXPECT_EQ(Utf8ToCodePage(c.utf8), std::nullopt);
    EXPECT_EQ(Utf8ToCodePageLossy(c.utf8), c.codePage);
  }
}

TEST(CodePage, LossyConversionPassesBytesThatAreNoUtf8) {
  // Bytes that are not well-formed UTF-8 are copied through unchanged by the lossy conversion;
  // well-formed characters around them still convert or become marks, as the last case shows.
  const Pair cases[] = {
      {"stray byte", "\xFF", "\xFF"},
      {"code-page text given as is", "\x91\xBE\x98\x59", "\x91\xBE\x98\x59"},
      {"lead byte before ASCII", "\xC3(", "\xC3("},
      {"overlong slash", "\xC0\xAF", "\xC0\xAF"},
      {"encoded surrogate", "\xED\xA0\x80", "\xED\xA0\x80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},
      {"truncated at the end", "a\xE3\x81", "a\xE3\x81"},
      {"mixed with good and missing characters", "\x91\xBE?\xFFx", "太é\xFFx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    EXPECT_EQ(Utf8ToCodePage(c.utf8), std::nullopt);
    EXPECT_EQ(Utf8ToCodePageLossy(c.utf8), c.codePage);
  }
}

TEST(CodePage, LongTextConvertsWhole) {
  std::string utf8;
  std::string codePage;
  // Each repeat adds six code-page bytes and eight UTF-8 bytes, so all 30000 and 40000 bytes must
  // come through. The extra euro sign checks that the lossy result ends in its one mark.
  for (int i = 0; i < 5000; ++i) {
    utf8 += "太郎~\\";
    codePage += "\x91\xBE\x98\x59~\\";
  }
  EXPECT_EQ(Utf8ToCodePage(utf8), codePage);
  EXPECT_EQ(Utf8ToCodePageLossy(utf8 + "€"), codePage + "?");
  EXPECT_EQ(CodePageToUtf8(codePage), utf8);
}

TEST(CodePage, LeadBytes) {
  for (int byte = 0; byte < 256; ++byte) {
    // Lead bytes are 0x81 to 0x9F and 0xE0 to 0xFC. Every other byte, including 0xA0 to 0xDF
    // between those ranges, stands alone.
    const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    EXPECT_EQ(IsLeadByte(static_cast<unsigned char>(byte)), lead) << byte;
  }
}

// The upper-case form that name comparison means: ASCII letters upper-cased,
// the second byte of a double-byte character left alone.
std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (std::size_t i = 0; i < upper.size(); ++i) {
    // The byte after a lead byte is skipped even when it looks like an ASCII letter. A lead byte
    // at the end moves i past the end, and the loop condition stops there.
    if (IsLeadByte(static_cast<unsigned char>(upper[i]))) {
      ++i;
    } else if (upper[i] >= 'a' && upper[i] <= 'z') {
      upper[i] = static_cast<char>(upper[i] - 'a' + 'A');
    }
  }
  return upper;
}

TEST(CodePage, NamesEqualTheirUpperCaseForm) {
  const struct {
    const char* behaviour;
    std::string text;
    std::string upper;
  } cases[] = {
      {"letters", "Lights_3d", "LIGHTS_3D"},
      {"trail byte that looks like a letter", "\x83\x61", "\x83\x61"},
      {"letters around a double-byte character", "a\x83\x61z", "A\x83\x61Z"},
      {"lead byte at the end", "a\x83", "A\x83"},
      {"half-width katakana is single-byte",
       "\xB1"
       "a",
       "\xB1"
       "A"},
      {"full-width letter unchanged", "\x82\x81", "\x82\x81"},
      {"trail backslash then letter",
       "\x95\x5C"
       "a",
       "\x95\x5C"
       "A"},
      {"NUL does not end the text", "a\0b"s, "A\0B"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    EXPECT_EQ(UpperCase(c.text), c.upper);
    // Each text must compare equal to its own upper-case form.
    EXPECT_TRUE(NamesEqual(c.text, c.upper));
  }
}

TEST(CodePage, NamesEqualIgnoresAsciiCaseOnly) {
  const struct {
    const char* behaviour;
    std::string a;
    std::string b;
    bool equal;
  } cases[] = {
      {"case differs", "Environment", "environment", true},
      {"trailing blank", "sound ", "sound", false},
      {"blanks around =", "a = b", "a=b", false},
      {"trail bytes differ in case only", "\x83\x61", "\x83\x41", false},
      {"same double-byte name", "\x91\xBE\x98\x59", "\x91\xBE\x98\x59", true},
      {"letter after double-byte character", "\x83\x61x", "\x83\x61X", true},
      {"both empty", "", "", true},
      {"NUL is a byte like others", "a\0b"s, "A\0B"s, true},
      {"length differs", "ab", "abc", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    EXPECT_EQ(NamesEqual(c.a, c.b), c.equal);
    // Both argument orders are checked, so NamesEqual must be symmetric.
    EXPECT_EQ(NamesEqual(c.b, c.a), c.equal);
  }
}

// NamesEqual builds no upper-case copies; it must still agree with comparing them.
TEST(CodePage, NamesEqualAgreesWithComparingUpperCase) {
  // The alphabet mixes letters of both cases, two lead bytes, trail-like bytes, a single-byte 0xB1
  // and a blank, so lead-byte skipping and case folding meet in short names. The fixed seed makes
  // every run draw the same pairs.
  static constexpr char kAlphabet[] = {'a', 'A', 'b', 'B', '\x83', '\x61', '\x41', '\x5C', '\xB1', ' ', '\xE0'};
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 1);
  std::uniform_int_distribution<std::size_t> length(0, 6);
  for (int i = 0; i < 20000; ++i) {
    std::string a(length(random), '\0');
    for (char& c : a) c = kAlphabet[pick(random)];
    std::string b = a;
    // Mostly small edits of the same name, so that equal pairs are common.
    for (char& c : b) {
      // Each byte is redrawn with chance 3 in 11 and may come back unchanged.
      if (pick(random) < 3) c = kAlphabet[pick(random)];
    }
    // ASSERT stops at the first disagreement and prints the pair that caused it.
    ASSERT_EQ(NamesEqual(a, b), UpperCase(a) == UpperCase(b)) << '"' << a << "\" \"" << b << '"';
  }
}

// What a window shows of any bytes turns back into the same bytes: a byte that
// starts no character stands alone as a private-use character.
TEST(CodePageDisplay, RoundTripsEveryByteString) {
  const struct {
    const char* behaviour;
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"characters show as themselves", "Player\x83\x7c\x95\x5c"s, "Player\u30DD\u8868"},
      {"bytes that start no character", "\xFF\xFE"s, "\uF7FF\uF7FE"},
      {"a lead byte at the end", "a\x82"s, "a\uF782"},
      {"a lead byte before a byte that cannot follow it", "\x82\x20"s, "\uF782 "},
      {"NUL and DEL", "\0\x7F"s, "\0\x7F"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    // A byte that starts no character shows as U+F700 plus its value, so 0xFF shows as U+F7FF.
    // CodePageFromDisplay turns each such character back into its byte.
    EXPECT_EQ(CodePageToDisplay(c.bytes), c.shown);
    EXPECT_EQ(CodePageFromDisplay(c.shown), c.bytes);
  }
  // A character the code page holds twice shows as itself and goes back in its
  // usual form: only the untouched bytes a load keeps stay as they were.
  EXPECT_EQ(CodePageToDisplay("\xED\x40"), "\u7E8A");
  EXPECT_EQ(CodePageFromDisplay("\u7E8A"), "\xFA\x5C");
  // Every exact pair also survives a trip through the display form.
  for (const auto& pair : kRoundTrips) EXPECT_EQ(CodePageFromDisplay(CodePageToDisplay(pair.codePage)), pair.codePage);
  // Typed private-use characters other than the stand-ins have no code-page form.
  EXPECT_EQ(CodePageFromDisplay("\uF77F"), std::nullopt);
  // U+E000 lies outside the U+F700 range and comes back as ordinary code-page bytes.
  EXPECT_EQ(CodePageFromDisplay("\uE000"), "\xF0\x40");
}

}  // namespace
}  // namespace platform

// What a save leaves beside a file, the same rule on both systems: the names,
// the copy's content and what a copy proves about the file.

#include "platform/save_leftovers.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::leftovers {
namespace {

using namespace std::string_literals;

// Copies each char into a wider character one by one, which keeps the text only for ASCII. Every
// row below is ASCII, so the narrow and wide forms hold the same name.
template <typename Char>
std::basic_string<Char> Widened(std::string_view ascii) {
  return std::basic_string<Char>(ascii.begin(), ascii.end());
}

// Each row is checked with narrow names (Linux) and with wide ones (Windows).
TEST(LeftoverNames, OnlyTheNamesASaveOfThisFileGives) {
  // The name is 230 bytes, but the expected prefix keeps only 200 of them between its two dots, so
  // the file-name part of a leftover's name is cut to 200 characters.
  const std::string longName(230, 'x');
  const std::string longPrefix = "." + std::string(200, 'x') + ".";
  // A row gives a leftover's name, the process id it must parse to (nullopt where the name must be
  // refused) and whether it is the .old recovery copy. The accepted form is "." + file name + "."
  // + a decimal id that fits in 32 bits + "-" + exactly twelve characters with no dot, optionally
  // followed by ".old".
  const struct {
    const char* behaviour;
    std::string fileName;
    std::string name;
    std::optional<std::uint32_t> processId;
    bool recoveryCopy;
  } cases[] = {
      {"temporary file", "f.cfg", ".f.cfg.1234-AbCdEfGh1234", 1234, false},
      {"copy of an in-place write", "f.cfg", ".f.cfg.1234-AbCdEfGh1234.old", 1234, true},
      {"ten-digit id", "f.cfg", ".f.cfg.4294967295-AbCdEfGh1234", 4294967295u, false},
      {"id beyond 32 bits", "f.cfg", ".f.cfg.4294967296-AbCdEfGh1234", std::nullopt, false},
      {"eleven digits", "f.cfg", ".f.cfg.12345678901-AbCdEfGh1234", std::nullopt, false},
      {"no id", "f.cfg", ".f.cfg.-AbCdEfGh1234", std::nullopt, false},
      {"letter in the id", "f.cfg", ".f.cfg.12a4-AbCdEfGh1234", std::nullopt, false},
      {"random part too short", "f.cfg", ".f.cfg.1234-AbCdEfGh123", std::nullopt, false},
      {"random part too long", "f.cfg", ".f.cfg.1234-AbCdEfGh12345", std::nullopt, false},
      {"dot in the random part", "f.cfg", ".f.cfg.1234-AbCdEf.h1234", std::nullopt, false},
      {"another file's", "f.cfg", ".other.cfg.1234-AbCdEfGh1234", std::nullopt, false},
      {"no leading dot", "f.cfg", "f.cfg.1234-AbCdEfGh1234", std::nullopt, false},
      {"other suffix", "f.cfg", ".f.cfg.1234-AbCdEfGh1234.bak", std::nullopt, false},
      {"long name cut to 200", longName, longPrefix + "77-AbCdEfGh1234.old", 77, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    // Both widths are parsed against the prefix that NamePrefix builds from the file's name, so a
    // name made for another file fails at its prefix.
    const auto narrow = ParseName<char>(c.name, NamePrefix<char>(c.fileName));
    const auto wide = ParseName<wchar_t>(Widened<wchar_t>(c.name), NamePrefix<wchar_t>(Widened<wchar_t>(c.fileName)));
    // ASSERT ends the row when presence disagrees, so the dereferences below are only reached on a
    // value.
    ASSERT_EQ(narrow.has_value(), c.processId.has_value());
    ASSERT_EQ(wide.has_value(), c.processId.has_value());
    if (!c.processId) continue;
    EXPECT_EQ(narrow->processId, *c.processId);
    EXPECT_EQ(narrow->recoveryCopy, c.recoveryCopy);
    EXPECT_EQ(wide->processId, *c.processId);
    EXPECT_EQ(wide->recoveryCopy, c.recoveryCopy);
  }
}

// 4294967295 is the largest 32-bit id. Its ten digits must survive being written by TemporaryName
// and read back from the name of the recovery copy made from it.
TEST(LeftoverNames, TheNamesASaveGivesParseBack) {
  const std::string temporary = TemporaryName<char>("f.cfg", 4294967295u, "AbCdEfGh1234");
  EXPECT_EQ(temporary, ".f.cfg.4294967295-AbCdEfGh1234");
  const auto parsed = ParseName<char>(RecoveryCopyName<char>(temporary), NamePrefix<char>("f.cfg"));
  ASSERT_TRUE(parsed);
  EXPECT_TRUE(parsed->recoveryCopy);
  EXPECT_EQ(parsed->processId, 4294967295u);
  EXPECT_EQ(TemporaryName<wchar_t>(L"f.cfg", 7, L"AbCdEfGh1234"), L".f.cfg.7-AbCdEfGh1234");
}

// Lays out a copy as its header, then the file name, the old text and the new text, in that order.
// This is the byte form Decode is given throughout these tests.
std::string Encoded(const RecoveryCopy& copy) {
  return Header(copy) + std::string(copy.fileName) + std::string(copy.before) + std::string(copy.after);
}

TEST(RecoveryCopyContent, DecodesWhatWasWritten) {
  // The old text holds CRLF and a zero byte; the s suffix keeps the zero and "tail" in the string.
  // The stored lengths, not terminators, must bound each part.
  const std::string before = "[a]\r\nk = 1\r\n\0tail"s;
  // The file identity 0x0102030405060708 has a different value in each byte, so a byte put in the
  // wrong place on the way through would change it.
  const RecoveryCopy copy{"f.cfg", {0x0102030405060708u, 42}, before, "[a]\r\nk = 2\r\n"};
  const std::string bytes = Encoded(copy);
  const auto decoded = Decode(bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->fileName, "f.cfg");
  EXPECT_EQ(decoded->file, copy.file);
  EXPECT_EQ(decoded->before, before);
  EXPECT_EQ(decoded->after, copy.after);

  // Empty old and new texts must still decode.
  const RecoveryCopy empty{"f.cfg", {1, 2}, "", ""};
  ASSERT_TRUE(Decode(Encoded(empty)));
}

// A file that only carries a copy's name, or a copy that is not whole, is
// never taken for one.
TEST(RecoveryCopyContent, RefusesAnythingButAWholeIntactCopy) {
  const std::string good = Encoded({"f.cfg", {1, 2}, "old text", "new text"});
  std::string flipped = good;
  // Flips bit 0x20 of the third byte from the end, inside the new text, and leaves every length as
  // it was, so the refusal has to come from the content itself.
  flipped[flipped.size() - 3] ^= 0x20;
  std::string lengthChanged = good;
  // Counting from just after the first newline, byte 8 lies in the old text's length. Adding one
  // keeps the total size the same, but the lengths no longer match the bytes.
  lengthChanged[good.find('\n') + 1 + 8] += 1;  // the old text's length
  // The huge-lengths row overwrites the 40 bytes after the first newline with 0xFF, so the stored
  // lengths add up to far more than the input holds and must be refused.
  const struct {
    const char* behaviour;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"plain text", "[a]\r\nk = 1\r\n"},
      {"header only", Header({"f.cfg", {1, 2}, "old text", "new text"})},
      {"cut short", good.substr(0, good.size() - 1)},
      {"a byte more", good + "x"},
      {"a byte changed", flipped},
      {"a length changed", lengthChanged},
      {"huge lengths",
       good.substr(0, good.find('\n') + 1) + std::string(40, '\xff') + good.substr(good.find('\n') + 41)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    EXPECT_FALSE(Decode(c.bytes));
  }
}

// Both the write and the put-back of the old text go from the start of the
// file and cut it at the end: only what they leave when stopped counts as torn.
TEST(RecoveryCopyContent, OnlyWhatAStoppedWriteLeavesIsTorn) {
  // These texts share one section. The new text changes both values, longer also adds a line, and
  // shorter keeps only a changed first value.
  const std::string before = "[a]\r\nvolume = 50\r\nspeed = 1\r\n";
  const std::string after = "[a]\r\nvolume = 60\r\nspeed = 2\r\n";
  const std::string longer = "[a]\r\nvolume = 60\r\nspeed = 2\r\nextra = 3\r\n";
  const std::string shorter = "[a]\r\nvolume = 6\r\n";
  // Compare sets the file's current bytes against the old and new texts. It gives Unwritten when
  // they equal the old text, Written when they equal the new one, Torn when they are what a
  // front-to-back write of either text leaves when stopped, and Changed otherwise. For example, in
  // "stopped after the first value" the file is the new text up to "volume = 60" followed by the
  // old text from there on.
  const struct {
    const char* behaviour;
    std::string file, before, after;
    Since expected;
  } cases[] = {
      {"nothing written yet", before, before, after, Since::Unwritten},
      {"written whole", after, before, after, Since::Written},
      {"stopped after the first value", "[a]\r\nvolume = 60\r\nspeed = 1\r\n", before, after, Since::Torn},
      {"put-back stopped after the first value", "[a]\r\nvolume = 50\r\nspeed = 2\r\n", before, after, Since::Torn},
      {"longer text, stopped past the old end", longer.substr(0, before.size() + 4), before, longer, Since::Torn},
      {"longer text, not yet cut back", longer, before, longer, Since::Written},
      {"shorter text, not yet cut", shorter + before.substr(shorter.size()), before, shorter, Since::Torn},
      {"from an empty file", after.substr(0, 9), "", after, Since::Torn},
      {"a value the game changed", "[a]\r\nvolume = 60\r\nspeed = 7\r\n", before, after, Since::Changed},
      {"changed apart from both", "[a]\r\nvolume = 70\r\nspeed = 2\r\n", before, after, Since::Changed},
      {"the game's line added", after + "fov = 90\r\n", before, after, Since::Changed},
      {"shorter than the old text", before.substr(0, 10), before, after, Since::Changed},
      {"the old text's last entry cut off", before.substr(0, before.size() - 11), before, after, Since::Changed},
      {"put-back over a shorter text, stopped in the old end", shorter + before.substr(shorter.size(), 5), before,
       shorter, Since::Torn},
      {"emptied", "", before, after, Since::Changed},
      {"new text at two places, old between", "a=2\r\nb=1\r\nc=2\r\n", "a=1\r\nb=1\r\nc=1\r\n", "a=2\r\nb=2\r\nc=2\r\n",
       Since::Changed},
  };
  // In "new text at two places, old between", the pattern new, old, new comes from no single
  // stopping point of a front-to-back write, so it counts as Changed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    EXPECT_EQ(Compare(c.file, c.before, c.after), c.expected);
  }
}

}  // namespace
}  // namespace platform::leftovers

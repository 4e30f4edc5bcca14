/*
 * Tests ParseKeyValues, which turns text in the quoted key-value format into a tree of KeyValues
 * entries, each either a value or a block of further entries, and the look-ups Find and ValueOf.
 * Each case states the whole tree it expects through Shape, so a stray, lost or reordered entry
 * shows in the compared text. The tests cover the forms well-formed files take, how much of
 * malformed text survives, the nesting limit, and how look-ups fold case.
 */
#include "places/key_values.h"

#include <gtest/gtest.h>

#include <string>

namespace places {
namespace {

using namespace std::string_literals;

// The tree in one line: key=value, key{...}, entries separated by blanks.
std::string Shape(const KeyValues& node) {
  std::string out;
  for (const KeyValues& entry : node.entries) {
    if (!out.empty()) out += ' ';
    out += entry.key;
    // A block renders as key{...} and a value as key=value, so the second case gives a{b{c=1}
    // d=2}. Recursion follows the tree's depth, which the parser keeps to kMaxKeyValuesDepth, so
    // even the million-brace input renders without deep recursion.
    out += entry.isBlock ? "{" + Shape(entry) + "}" : "=" + entry.value;
  }
  return out;
}

TEST(ParseKeyValues, ReadsSteamsFilesAndTheFormsTheyMayTake) {
  const struct {
    const char* behaviour;
    std::string text;
    std::string shape;
  } cases[] = {
      {"Steam's own layout", "\"AppState\"\n{\n\t\"appid\"\t\t\"220\"\n\t\"name\"\t\t\"Half Way\"\n}\n",
       "AppState{appid=220 name=Half Way}"},
      {"nested blocks", "\"a\" { \"b\" { \"c\" \"1\" } \"d\" \"2\" }", "a{b{c=1} d=2}"},
      {"unquoted tokens end at blanks, quotes and braces", "key value k2\"v2\"blk{x y}", "key=value k2=v2 blk{x=y}"},
      {"escapes in quoted text", R"("p" "C:\\Games\\a \"b\"\tc\nd\q")", "p=C:\\Games\\a \"b\"\tc\nd\\q"},
      {"line breaks inside quotes belong to the text", "\"k\" \"two\nlines\"", "k=two\nlines"},
      {"comments run to the end of the line", "// head\n\"k\" \"v\" // tail \"x\" \"y\"\n\"k2\" \"v2\"", "k=v k2=v2"},
      {"a slash alone is text", "\"k\" /v", "k=/v"},
      {"a byte-order mark is skipped", "\xEF\xBB\xBF\"k\" \"v\"", "k=v"},
      {"platform conditions are ignored", "\"k\" \"v\" [$WIN32] \"b\" { } [!$X360] \"k2\" [$LINUX] \"v2\"",
       "k=v b{} k2=v2"},
      {"empty texts are keys and values", "\"\" \"\" \"k\" \"\"", "= k="},
      {"NUL bytes are kept inside quotes", "\"k\" \"a\0b\""s, "k=a\0b"s},
      {"control characters separate tokens",
       "k\x01v\x7F"
       "k2\x1Fv2",
       "k=v k2=v2"},
      {"bytes above ASCII are text", "\"名前\" \"ゲーム\"", "名前=ゲーム"},
  };
  // The behaviour string is streamed into a failing expectation, so the report names the case that
  // broke.
  for (const auto& c : cases) {
    EXPECT_EQ(Shape(ParseKeyValues(c.text)), c.shape) << c.behaviour;
  }
}

TEST(ParseKeyValues, KeepsWhatItCanOfMalformedText) {
  const struct {
    const char* behaviour;
    std::string text;
    std::string shape;
  } cases[] = {
      {"empty text", "", ""},
      {"only blanks and a comment", " \t\r\n// nothing", ""},
      {"cut off inside a block: the block closes at the end", "\"a\" { \"b\" { \"c\" \"1\"", "a{b{c=1}}"},
      {"cut off inside a quoted value: that entry goes", "\"a\" { \"k\" \"v\" \"name\" \"Half", "a{k=v}"},
      {"a key without value before a closing brace goes", "\"a\" { \"k\" } \"n\" \"1\"", "a{} n=1"},
      {"a key without value at the end goes", "\"k\" \"v\" \"lonely\"", "k=v"},
      {"a stray closing brace is ignored", "} \"k\" \"v\" }}", "k=v"},
      {"a brace where a key belongs opens a nameless block", "{ \"k\" \"v\" }", "{k=v}"},
      {"a backslash at the very end of an unterminated text", "\"k\" \"v\\", ""},
  };
  // A malformed text never throws here; each case gives the tree the parser keeps, which may be
  // empty.
  for (const auto& c : cases) {
    EXPECT_EQ(Shape(ParseKeyValues(c.text)), c.shape) << c.behaviour;
  }
}

TEST(ParseKeyValues, DropsBlocksNestedBeyondTheLimitButMatchesTheirBraces) {
  std::string text;
  // Each level opens a block b holding k set to its level number, going five levels past
  // kMaxKeyValuesDepth. All the closing braces follow, then an entry at the root that lands there
  // only if every brace, kept or dropped, was paired.
  for (std::size_t level = 0; level < kMaxKeyValuesDepth + 5; ++level)
    text += "b { \"k\" \"" + std::to_string(level) + "\" ";
  for (std::size_t level = 0; level < kMaxKeyValuesDepth + 5; ++level) text += "} ";
  text += "\"after\" \"1\"";

  const KeyValues root = ParseKeyValues(text);
  std::size_t depth = 0;
  const KeyValues* node = &root;
  // Follows the first b at each level; the n-th block down holds k=n-1, and the walk stops at the
  // deepest block kept.
  while (const KeyValues* inner = node->Find("b")) {
    ++depth;
    EXPECT_EQ(inner->ValueOf("k"), std::to_string(depth - 1));
    node = inner;
  }
  EXPECT_EQ(depth, kMaxKeyValuesDepth);
  // Had the braces of the dropped levels gone unmatched, "after" would sit inside some block and
  // ValueOf at the root would give an empty text.
  EXPECT_EQ(root.ValueOf("after"), "1") << "the braces of the dropped blocks were matched";
  // A million opening braces cost no recursion.
  EXPECT_EQ(Shape(ParseKeyValues(std::string(1'000'000, '{'))).size(), 2 * kMaxKeyValuesDepth);
}

TEST(KeyValuesLookUp, FindsTheFirstEntryIgnoringAsciiCaseAndValuesOnlyOfTexts) {
  // Two root keys differ only in ASCII case, and the first is a block. A third key holds a
  // non-ASCII letter, which must match only itself.
  const KeyValues root = ParseKeyValues("\"LibraryFolders\" { \"x\" \"1\" } \"libraryfolders\" \"2\" \"Ä\" \"3\"");
  ASSERT_NE(root.Find("libraryfolders"), nullptr);
  EXPECT_TRUE(root.Find("LIBRARYFOLDERS")->isBlock) << "the first of two";
  // ValueOf gives an empty text both for a block and, below, for a key that is not found.
  EXPECT_EQ(root.ValueOf("libraryFolders"), "") << "a block has no value";
  EXPECT_EQ(root.Find("Library"), nullptr);
  EXPECT_EQ(root.ValueOf("ä"), "") << "only ASCII letters fold";
  EXPECT_EQ(root.ValueOf("Ä"), "3");
  EXPECT_EQ(root.Find("libraryfolders")->ValueOf("X"), "1");
}

}  // namespace
}  // namespace places

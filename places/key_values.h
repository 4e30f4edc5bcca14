#pragma once
// A reader for Valve's KeyValues text, the format of Steam's own files
// (steamapps/libraryfolders.vdf, appmanifest_<id>.acf): keys, each followed by
// a text value or by a block of further keys in braces.
//
//   "AppState"
//   {
//       "appid"   "220"
//       "name"    "Half-Way"
//   }
//
// Those files are written by another program and may be cut short or edited
// by hand, so the reader never fails: it keeps what it can make sense of and
// drops the rest. Bytes in, tree out; reading the file is the caller's.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace places {

struct KeyValues {
  std::string key;
  // A key with a text value has no entries; a block has entries and no value.
  std::string value;
  std::vector<KeyValues> entries;
  bool isBlock = false;

  // The first entry named key, compared without regard to ASCII case as
  // Steam compares them; null when there is none.
  const KeyValues* Find(std::string_view key) const;
  // The text value of the first entry named key; empty when there is none or
  // it is a block.
  std::string_view ValueOf(std::string_view key) const;
};

// Blocks nested deeper than this are matched but dropped with what they hold,
// so that a hostile file cannot make the tree (and its destruction) recurse
// without bound. Steam's files nest three levels.
inline constexpr std::size_t kMaxKeyValuesDepth = 32;

// Reads text into a block holding its top-level entries. The lenient rules:
// - blanks and control characters separate tokens; "//" starts a comment that
//   runs to the end of its line; a UTF-8 byte-order mark at the start is skipped;
// - a token is a quoted text, where \" \\ \n and \t stand for the character
//   they escape (any other backslash is kept as it is), or a run of bytes up to
//   a blank, a quote or a brace;
// - an unquoted token in square brackets is a platform condition and is
//   ignored (the entry it follows is kept);
// - a key with no value (at a closing brace or the end of the text), a stray
//   closing brace and an unterminated quoted text are dropped; blocks still
//   open at the end are closed there.
KeyValues ParseKeyValues(std::string_view text);

}  // namespace places

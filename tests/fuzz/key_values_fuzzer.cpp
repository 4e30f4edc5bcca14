// The KeyValues reader and the Steam files read with it, on any bytes.
//
// Invariants: the tree is well formed (blocks have no value, values have no
// entries, nesting stays within the limit); written back out in the format
// it reads back as the same tree; a comment line in front changes nothing;
// look-ups find the first entry whose key matches without regard to ASCII
// case; library folders are absolute paths; a game's name is tidied (no
// control bytes, single blanks inside only, at most the label's characters)
// and reads back as itself from a manifest that holds it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "places/key_values.h"
#include "places/wine_prefixes.h"

namespace {

using places::KeyValues;

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  return out + '"';
}

// The tree in Steam's own layout.
void Write(const KeyValues& block, std::string& out, int depth = 0) {
  for (const KeyValues& entry : block.entries) {
    out.append(static_cast<std::size_t>(depth), '\t') += Quoted(entry.key);
    if (entry.isBlock) {
      out += '\n';
      out.append(static_cast<std::size_t>(depth), '\t') += "{\n";
      Write(entry, out, depth + 1);
      out.append(static_cast<std::size_t>(depth), '\t') += "}\n";
    } else {
      out += "\t\t" + Quoted(entry.value) + '\n';
    }
  }
}

bool SameTree(const KeyValues& a, const KeyValues& b) {
  if (a.key != b.key || a.value != b.value || a.isBlock != b.isBlock || a.entries.size() != b.entries.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.entries.size(); ++i) {
    if (!SameTree(a.entries[i], b.entries[i])) return false;
  }
  return true;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool KeysMatch(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

void CheckShape(const KeyValues& block, std::size_t depth) {
  FUZZ_CHECK(block.isBlock);
  FUZZ_CHECK(block.value.empty());
  FUZZ_CHECK(depth <= places::kMaxKeyValuesDepth);
  for (std::size_t i = 0; i < block.entries.size(); ++i) {
    const KeyValues& entry = block.entries[i];
    // The first entry of this key is the one found.
    const KeyValues* found = block.Find(entry.key);
    FUZZ_CHECK(found != nullptr && found <= &entry && KeysMatch(found->key, entry.key));
    for (const KeyValues* before = block.entries.data(); before != found; ++before) {
      FUZZ_CHECK(!KeysMatch(before->key, entry.key));
    }
    if (entry.isBlock) {
      CheckShape(entry, depth + 1);
    } else {
      FUZZ_CHECK(entry.entries.empty());
    }
  }
}

void CheckAppName(std::string_view text) {
  const std::string name = places::SteamAppName(text);
  if (name.empty()) return;
  FUZZ_CHECK(name.front() != ' ' && name.back() != ' ');
  std::size_t characters = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    FUZZ_CHECK(byte > 0x20 || byte == ' ');
    FUZZ_CHECK(byte != 0x7F);
    FUZZ_CHECK(!(byte == ' ' && name[i + 1] == ' '));
    if ((byte & 0xC0) != 0x80) ++characters;
  }
  FUZZ_CHECK(characters <= places::kMaxPlaceLabelCharacters);
  // A tidy name is its own tidy form.
  FUZZ_CHECK_BYTES(places::SteamAppName("\"AppState\" { \"name\" " + Quoted(name) + " }"), name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const KeyValues tree = places::ParseKeyValues(text);
  CheckShape(tree, 0);

  std::string written;
  Write(tree, written);
  const KeyValues again = places::ParseKeyValues(written);
  if (!SameTree(tree, again))
    fuzz::Fail(__FILE__, __LINE__, "written tree reads back the same", fuzz::Escaped(written) + "\n");

  if (!text.starts_with("\xEF\xBB\xBF")) {
    FUZZ_CHECK(SameTree(places::ParseKeyValues("// \"a\" { \"b\"\n" + std::string(text)), tree));
  }

  for (const std::string& folder : places::SteamLibraryFolders(text)) {
    FUZZ_CHECK(folder.starts_with('/'));
    FUZZ_CHECK(folder.find('\0') == std::string::npos);
  }
  CheckAppName(text);
  return 0;
}

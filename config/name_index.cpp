#include "config/name_index.h"

#include <cstdint>

namespace config {

std::uint64_t NameIndex::Hash(std::string_view name) {
  // FNV-1a over the bytes with a-z folded to A-Z.
  std::uint64_t hash = 14695981039346656037ull;
  for (const char byte : name) {
    const char folded = byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte;
    hash = (hash ^ static_cast<unsigned char>(folded)) * 1099511628211ull;
  }
  return hash;
}

}  // namespace config

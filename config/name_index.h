#pragma once
// Finds the last of several equal names in a list that grows at its end: the
// INI document's section look-up.
//
// Names are equal as platform::NamesEqual says (ASCII letters regardless of
// case, the second byte of a double-byte character exactly). Items are the
// numbers 0, 1, 2, ... in the order they were added. The index keeps one hash
// per item, never the names: Find takes nameOf, which gives the name of an
// item, so the index holds no pointer into its owner and is copied and moved
// along with it. An item's name must not change while it is in the index.
//
// Cost: Add is constant. Find reads the hashes from the last item back, eight
// bytes each, and compares names only where the hashes agree: well under a
// millisecond for the hundreds of thousands of sections of a 64 MB file, and
// nothing to build when a document is read for one look-up.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "platform/large_buffers.h"

namespace config {

class NameIndex {
 public:
  // Adds the next item, of this name: the first since the last Clear is 0.
  void Add(std::string_view name) { hashes_.push_back(Hash(name)); }

  // The last item whose name, nameOf(item), equals name.
  template <typename NameOf>
  std::optional<std::size_t> Find(std::string_view name, const NameOf& nameOf) const {
    const std::uint64_t hash = Hash(name);
    for (std::size_t item = hashes_.size(); item-- > 0;) {
      if (hashes_[item] == hash && platform::NamesEqual(nameOf(item), name)) return item;
    }
    return std::nullopt;
  }

  void Reserve(std::size_t items) { hashes_.reserve(items); }
  void Clear() { hashes_.clear(); }

 private:
  // A hash that equal names share: it folds every ASCII letter, so it never
  // tells apart names that NamesEqual finds equal.
  static std::uint64_t Hash(std::string_view name);

  std::vector<std::uint64_t, platform::LargePageAllocator<std::uint64_t>> hashes_;  // one per item, in item order
};

}  // namespace config

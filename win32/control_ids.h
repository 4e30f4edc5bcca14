#pragma once
// The Win32 control identifiers of the design's components: a component's is
// its row in design::kLayout after a fixed base, a radio item's follows from
// its group's row. Tools that inspect the window from outside use the same rule.

#include <cstddef>

namespace win32 {

inline constexpr int kFirstControlId = 100;
inline constexpr int kFirstRadioItemId = 1000;

constexpr int ControlId(std::size_t layoutIndex) { return kFirstControlId + static_cast<int>(layoutIndex); }

constexpr int RadioItemId(std::size_t layoutIndex, std::size_t item) {
  return kFirstRadioItemId + static_cast<int>(layoutIndex) * 10 + static_cast<int>(item);
}

}  // namespace win32

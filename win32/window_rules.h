#pragma once
// Rules of the Win32 window that the toolkit gives the Qt window for itself:
// which component the pointer is over, and which button Enter clicks.

#include <cstddef>
#include <string_view>

#include "design/window.h"
#include "form/layout.h"

namespace win32 {

// The button Enter clicks and that shows the default frame: the focused one
// of the two buttons, the write button while any other control has the focus.
constexpr std::string_view ActiveButton(std::string_view focusedComponent) {
  return focusedComponent == design::kOpenButton ? design::kOpenButton : design::kWriteButton;
}

// The design component under client point `at`: the last shown row whose
// place holds it, the innermost; std::size(kLayout) when none does.
template <typename Shown>
std::size_t ComponentAt(form::Point at, int textHeight, Shown&& shown) {
  std::size_t found = std::size(design::kLayout);
  for (std::size_t index = 0; index < std::size(design::kLayout); ++index) {
    const design::Bounds place = form::ClientBounds(index, textHeight);
    if (at.x >= place.left && at.x < place.left + place.width && at.y >= place.top && at.y < place.top + place.height &&
        shown(index)) {
      found = index;
    }
  }
  return found;
}

}  // namespace win32

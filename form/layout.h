#pragma once
// The window's geometry at any density: the font's height, the design's
// places scaled to it, a radio group's items, and where the dialogs go.

#include <cstddef>

#include "design/window.h"

namespace form {

struct Point {
  int x, y;
};

// The window font's height on a screen of pixelsPerInch: the design's at 96
// pixels per inch, in proportion, rounded to the nearest pixel as the system
// rounds it. A screen that reports no density (0 or less) gets the design's.
// The window is laid out by this at start and again whenever it moves to a
// screen of another density.
constexpr int TextHeightAt(int pixelsPerInch) {
  constexpr int kDesignDensity = 96;
  if (pixelsPerInch <= 0) return design::kWindow.fontHeight;
  return (design::kWindow.fontHeight * pixelsPerInch + kDesignDensity / 2) / kDesignDensity;
}

// A design length on a system whose window font is textHeight pixels high:
// the layout grows with the font, rounded to the nearest pixel.
constexpr int Scaled(int length, int textHeight) {
  const long long product = static_cast<long long>(length) * textHeight;
  const int designHeight = design::kWindow.fontHeight;
  return static_cast<int>(product >= 0 ? (product + designHeight / 2) / designHeight
                                       : (product - designHeight / 2) / designHeight);
}

design::Bounds Scaled(const design::Bounds& bounds, int textHeight);

// Component `index`'s place in the window's client area (design places are
// relative to the parent group box), scaled for textHeight.
design::Bounds ClientBounds(std::size_t index, int textHeight);

// The most label `index` can show before the edge of the window or of the
// group box that holds it cuts it off, scaled for textHeight.
int LabelRoom(std::size_t index, int textHeight);

// The place of item `item` of a radio group of width x height pixels (font
// textHeight high) with `count` items, relative to the group: the items fill
// design::kRadioColumns columns top to bottom, then left to right, sharing the
// width inside the frame and the height below its caption.
design::Bounds RadioItemBounds(int width, int height, int count, int item, int textHeight = design::kWindow.fontHeight);

// Where the open dialog of outer size width x height goes in the free area
// (the work area: the screen without task bars) of the screen that holds the
// program's active window: centred horizontally, a third of the free height
// left above it and two thirds below.
constexpr Point OpenDialogOrigin(const design::Bounds& freeArea, int width, int height) {
  return {freeArea.left + (freeArea.width - width) / 2, freeArea.top + (freeArea.height - height) / 3};
}

// Where the message dialog of outer size width x height goes: centred on the
// screen, the whole of the primary one.
constexpr Point MessageDialogOrigin(const design::Bounds& screen, int width, int height) {
  return {screen.left + (screen.width - width) / 2, screen.top + (screen.height - height) / 2};
}

}  // namespace form

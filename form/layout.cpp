/*
 * Scales design geometry by the window font's height and places components and radio items in
 * pixels. ClientBounds recurses through parents, and the design checks make each parent an earlier
 * group box, so the recursion always ends.
 */
#include "form/layout.h"

#include <algorithm>

namespace form {
namespace {

// Room the frame and its caption take inside a radio group, at design size.
constexpr int kRadioInnerLeft = 8;
constexpr int kRadioInnerRight = 4;
constexpr int kRadioInnerTop = 14;
constexpr int kRadioInnerBottom = 4;
}  // namespace

design::Bounds RadioItemBounds(int width, int height, int count, int item, int textHeight) {
  // Rows round up: with 2 columns, 4 items give 2 rows, and 3 items give 2 rows with the second
  // column one short.
  const int rows = (count + design::kRadioColumns - 1) / design::kRadioColumns;
  const int innerLeft = Scaled(kRadioInnerLeft, textHeight);
  const int innerTop = Scaled(kRadioInnerTop, textHeight);
  const int columnWidth = (width - innerLeft - Scaled(kRadioInnerRight, textHeight)) / design::kRadioColumns;
  const int innerHeight = height - innerTop - Scaled(kRadioInnerBottom, textHeight);
  // Items fill the columns top to bottom first: with 2 rows, item 2 goes to column 1, row 0.
  const int column = item / rows;
  const int row = item % rows;
  // Each row's top and bottom come from the same formula, so the rows tile the inner height
  // without gaps from rounding.
  const int top = innerTop + innerHeight * row / rows;
  const int bottom = innerTop + innerHeight * (row + 1) / rows;
  return {innerLeft + column * columnWidth, top, columnWidth, bottom - top};
}

design::Bounds Scaled(const design::Bounds& bounds, int textHeight) {
  return {Scaled(bounds.left, textHeight), Scaled(bounds.top, textHeight), Scaled(bounds.width, textHeight),
          Scaled(bounds.height, textHeight)};
}

design::Bounds ClientBounds(std::size_t index, int textHeight) {
  design::Bounds place = Scaled(design::kLayout[index].bounds, textHeight);
  if (!design::kLayout[index].parent.empty()) {
    const design::Bounds parent = ClientBounds(design::IndexOf(design::kLayout[index].parent), textHeight);
    place.left += parent.left;
    place.top += parent.top;
  }
  return place;
}

int LabelRoom(std::size_t index, int textHeight) {
  // Up to the inner edge of the group box, two pixels inside its frame.
  const design::Component& part = design::kLayout[index];
  if (part.parent.empty()) return Scaled(design::kWindow.clientWidth - part.bounds.left, textHeight);
  // The 2 pixels are taken off at design size, before the length is scaled.
  return Scaled(design::kLayout[design::IndexOf(part.parent)].bounds.width - 2 - part.bounds.left, textHeight);
}

}  // namespace form

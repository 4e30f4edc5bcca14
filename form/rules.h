#pragma once
// The window's rules that are not handlers, each written once for every front
// end: pure functions of design data and of what a front end measures.

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

#include "design/window.h"

namespace form {

// What the exception display shows for the error being handled: its message
// by the display's text rule (design::ExceptionText); an error that is no
// std::exception has none of its own and shows "unknown error.".
std::string ExceptionDisplayText(std::exception_ptr error);

// The application's current hint with the pointer over the design component
// at layout index `component`: the first non-empty hint on the way up
// through its parents to the window, long part only. std::size(kLayout) (no
// component: the window itself, another program's window) gives "".
std::string_view HintUnder(std::size_t component);

// Only Enter alone clicks a button: with Shift, Ctrl or Alt it does nothing.
constexpr bool EnterMayClick(bool shift, bool control, bool alt) { return !shift && !control && !alt; }

// The button Enter clicks and that shows the default frame: the focused one
// of the two buttons, the write button while any other control has the focus.
constexpr std::string_view ActiveButton(std::string_view focusedComponent) {
  return focusedComponent == design::kOpenButton ? design::kOpenButton : design::kWriteButton;
}

struct Point {
  int x, y;
};

// Where the open dialog of outer size width x height goes in the free area
// (the work area: the screen without task bars) of the screen that holds the
// program's active window: centred horizontally, a third of the free height
// left above it and two thirds below.
constexpr Point OpenDialogOrigin(const design::Bounds& freeArea, int width, int height) {
  return {freeArea.left + (freeArea.width - width) / 2, freeArea.top + (freeArea.height - height) / 3};
}

// A design length on a system whose window font is textHeight pixels high:
// the layout grows with the font, rounded to the nearest pixel.
constexpr int Scaled(int length, int textHeight) {
  const long long product = static_cast<long long>(length) * textHeight;
  const int designHeight = design::kWindow.fontHeight;
  return static_cast<int>(product >= 0 ? (product + designHeight / 2) / designHeight
                                       : (product - designHeight / 2) / designHeight);
}

// The place of item `item` of a radio group of width x height pixels (font
// textHeight high) with `count` items, relative to the group: the items fill
// design::kRadioColumns columns top to bottom, then left to right, sharing the
// width inside the frame and the height below its caption.
design::Bounds RadioItemBounds(int width, int height, int count, int item,
                               int textHeight = design::kWindow.fontHeight);

// The lines a front end that nobody can see writes to standard error instead
// of showing a dialog, newline included: the message dialog or exception
// display ("title: text"), and the open dialog, which then counts as
// cancelled.
std::string UnattendedMessageLine(std::string_view title, std::string_view text);
std::string UnattendedOpenDialogLine(std::string_view applicationTitle, std::string_view platformName);

}  // namespace form

#pragma once
// The window's rules that are not handlers, each written once for every front
// end: pure functions of design data and of what a front end measures.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <optional>
#include <span>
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

// Where the message dialog of outer size width x height goes: centred on the
// screen, the whole of the primary one.
constexpr Point MessageDialogOrigin(const design::Bounds& screen, int width, int height) {
  return {screen.left + (screen.width - width) / 2, screen.top + (screen.height - height) / 2};
}

// The name field's limit, for an edit that turns `previous` into `proposed`
// (UTF-16, as both toolkits hold text) with the caret at `cursor` after it.
// The inserted run lies between what the two texts share at their start, up
// to the caret, and at their end; it is held alike however it came (typing,
// an input method, a paste, a drop, undo, another program's text).
// Only what comes before the run's first line break (CR or LF) counts, as a
// single-line edit takes a paste, and the other control characters (C0, DEL
// and C1) are dropped from it, so that a tab pasted between two words just
// disappears: written to the file, a line break would start a line of its own
// there, and no control character belongs in a name. A run with a character
// the code page lacks is then refused whole (nullopt); otherwise it keeps as
// many whole characters as fit into maxBytes code-page bytes together with
// the rest. A run of which nothing is left or none fits is refused, which
// also keeps a selection it would have replaced. Deleting is always allowed,
// also from a loaded text longer than the limit or holding control
// characters: a load is no insertion.
struct Edited {
  std::u16string text;
  std::size_t cursor;
};
std::optional<Edited> LimitNameEdit(std::u16string_view previous, std::u16string_view proposed, std::size_t cursor,
                                    std::size_t maxBytes);

// A screen as the window system reports it: all of it, and the part left
// free by task bars and panels.
struct Screen {
  design::Bounds whole;
  design::Bounds free;
};

// The main window's outer size and the height of its title bar, in pixels.
struct Frame {
  int width, height, titleHeight;
};

// Where the main window remembered at `remembered` (its outer top-left corner)
// opens: exactly there when some of its title bar lies on a screen, since the
// user can then reach it, and when no screen is known. Otherwise on the
// screen nearest to the title bar, moved the shortest way into that screen's
// free area (its top-left corner first where the window is larger).
Point ReachablePlace(Point remembered, const Frame& frame, std::span<const Screen> screens);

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

// What a front end measures of a spinner's edit with its font set at some
// horizontal stretch: the width the edit's widest value takes (the wider of
// its range's two ends, written as the edit writes them) and the width the
// edit has for text before it scrolls.
struct TextFit {
  int needed;
  int room;
};

// Narrower than half their width, digits run into each other.
inline constexpr int kNarrowestStretch = 50;

// The horizontal stretch, in percent of the face's own width, at which a
// spinner's edit shows its widest value whole. A stand-in for the design face
// may have wider digits than the design face has, and the design does not
// grow the edit: its digits are set narrower instead, no more than they need.
// measure(stretch) gives the TextFit with the edit's font at stretch; a
// narrower stretch never needs more room than a wider one. Where the value
// fits at 100 the face stays as it is, so the design face is never narrowed
// where it is installed. Otherwise the widest stretch that fits is searched
// down to kNarrowestStretch, which is taken when even that does not fit.
// Widths scale nearly in proportion, so the search first tries where the
// widths measured so far say the value just fills the room, and the stretch
// above it: twice at most, since each stretch tried costs a font of its own
// and this settles it in most faces. Where rounding moved the boundary
// further (glyph widths round to whole pixels, and a system may narrow a font
// only in whole-pixel steps of its average width), halving finds it. The
// last stretch measured is the one returned.
template <typename Measure>
int NumericStretch(Measure&& measure) {
  int measured = 100;
  TextFit fit{};
  const auto fits = [&](int stretch) {
    measured = stretch;
    fit = measure(stretch);
    return fit.needed <= fit.room;
  };
  if (fits(100)) return 100;
  int narrow = kNarrowestStretch;  // fits, or is the narrowest there is
  int wide = 100;                  // does not fit
  int wideNeeds = fit.needed;
  // The width measured at a stretch that fits; before any, none at stretch 0.
  int fitting = 0;
  int fittingNeeds = 0;
  for (int guesses = 0; guesses < 2 && wide - narrow > 1; ++guesses) {
    const int guess = wideNeeds > fittingNeeds
                          ? fitting + (fit.room - fittingNeeds) * (wide - fitting) / (wideNeeds - fittingNeeds)
                          : narrow;
    const int tried = std::clamp(guess, narrow + 1, wide - 1);
    if (!fits(tried)) {
      wide = tried;
      wideNeeds = fit.needed;
      continue;
    }
    narrow = fitting = tried;
    fittingNeeds = fit.needed;
    if (narrow + 1 == wide) break;
    if (!fits(narrow + 1)) {
      wide = narrow + 1;
      wideNeeds = fit.needed;
      break;
    }
    narrow = fitting = narrow + 1;
    fittingNeeds = fit.needed;
  }
  while (wide - narrow > 1) {
    const int middle = (narrow + wide) / 2;
    (fits(middle) ? narrow : wide) = middle;
  }
  if (measured != narrow) measure(narrow);
  return narrow;
}

// The design component under client point `at`: the last shown row whose
// place holds it, the innermost; std::size(kLayout) when none does.
template <typename Shown>
std::size_t ComponentAt(Point at, int textHeight, Shown&& shown) {
  std::size_t found = std::size(design::kLayout);
  for (std::size_t index = 0; index < std::size(design::kLayout); ++index) {
    const design::Bounds place = ClientBounds(index, textHeight);
    if (at.x >= place.left && at.x < place.left + place.width && at.y >= place.top && at.y < place.top + place.height &&
        shown(index)) {
      found = index;
    }
  }
  return found;
}

// The position a spinner of range [min, max] holds when its edit shows the
// whole number `typed` (nullopt: the edit is empty or shows no whole number,
// read as the window's locale writes numbers) and it held `last` before. A
// number in range is taken; anything else leaves the last position, so that
// an edit emptied on the way to another number saves what it showed before.
constexpr int SpinnerPosition(std::optional<long long> typed, int last, int min, int max) {
  return typed && *typed >= min && *typed <= max ? static_cast<int>(*typed) : last;
}

// Whether item `item` of a radio group whose selected item is `selected` (-1:
// none) is a Tab stop. Only the selected item is, as in a dialog, so Tab
// lands on the choice that holds; with nothing selected Tab passes the group
// by rather than landing on an item that is not chosen.
constexpr bool IsRadioTabStop(int item, int selected) { return item == selected; }

// The place of item `item` of a radio group of width x height pixels (font
// textHeight high) with `count` items, relative to the group: the items fill
// design::kRadioColumns columns top to bottom, then left to right, sharing the
// width inside the frame and the height below its caption.
design::Bounds RadioItemBounds(int width, int height, int count, int item, int textHeight = design::kWindow.fontHeight);

// The lines the form writes to standard error in place of a dialog where
// nobody can see the window, newline included: the message dialog or
// exception display ("title: text"), and the open dialog, which then counts
// as cancelled.
std::string UnattendedMessageLine(std::string_view title, std::string_view text);
std::string UnattendedOpenDialogLine(std::string_view applicationTitle, std::string_view platformName);

}  // namespace form

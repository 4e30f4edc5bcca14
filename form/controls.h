#pragma once
// How the controls hold their values where the toolkits differ: a spinner's
// position and the face of its digits, a radio group's Tab stop.

#include <algorithm>
#include <optional>

namespace form {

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
// and this settles it in most faces. A front end that knows the width before
// its toolkit rounds it to whole pixels can tell that place better than whole
// pixels do, and gives it as firstGuess (the first stretch tried after 100;
// 0 for none). Where rounding moved the boundary
// further (glyph widths round to whole pixels, and a system may narrow a font
// only in whole-pixel steps of its average width), halving finds it. The
// last stretch measured is the one returned.
template <typename Measure>
int NumericStretch(Measure&& measure, int firstGuess = 0) {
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
    int guess = narrow;
    if (guesses == 0 && firstGuess > 0) {
      guess = firstGuess;
    } else if (wideNeeds > fittingNeeds) {
      guess = fitting + (fit.room - fittingNeeds) * (wide - fitting) / (wideNeeds - fittingNeeds);
    }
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

}  // namespace form

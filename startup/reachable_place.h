#pragma once
// Where the main window opens so that its user can reach it.

#include <span>

#include "design/window.h"
#include "form/layout.h"

namespace app {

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
form::Point ReachablePlace(form::Point remembered, const Frame& frame, std::span<const Screen> screens);

}  // namespace app

#pragma once
// Choosing Qt's platform before QApplication exists: with no reachable X server
// Qt would abort the process instead of failing cleanly.

#include <optional>
#include <string>

namespace app {

// Prepares the platform choice. Returns why no display can be used (print it
// and exit 1); nullopt when QApplication may be constructed.
// An explicit QT_QPA_PLATFORM is left to Qt, unless it asks for Wayland.
// Otherwise xcb is used, on Wayland too (through XWayland), because only X
// lets the window be placed exactly.
std::optional<std::string> PrepareDisplay();

}  // namespace app

#pragma once
// Choosing Qt's platform before QApplication exists: with no reachable X server
// Qt would abort the process instead of failing cleanly.

#include <memory>
#include <optional>
#include <string>

struct xcb_connection_t;

namespace app {

struct XConnectionCloser {
  void operator()(xcb_connection_t* connection) const;
};

struct PreparedDisplay {
  // Why no display can be used (print it and exit 1); nullopt when
  // QApplication may be constructed.
  std::optional<std::string> failure;
  // The connection that found the X server reachable. Keep it until
  // QApplication exists: a server that starts afresh when its last client
  // leaves (Xvfb's default) would otherwise drop Qt's connection as it is made.
  std::unique_ptr<xcb_connection_t, XConnectionCloser> probe;
};

// Prepares the platform choice.
// An explicit QT_QPA_PLATFORM is left to Qt, unless it asks for Wayland.
// Otherwise xcb is used, on Wayland too (through XWayland), because only X
// lets the window be placed exactly.
PreparedDisplay PrepareDisplay();

}  // namespace app

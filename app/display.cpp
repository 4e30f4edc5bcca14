#include "app/display.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

namespace app {
namespace {

bool NonEmpty(const char* value) { return value != nullptr && *value != '\0'; }

// Qt's variable as a Wayland session may set it for every program: "wayland",
// "wayland-egl", or a list that starts with one of them.
bool AsksForWayland(const char* platform) {
  return platform != nullptr && std::string_view(platform).starts_with("wayland");
}

bool CanConnect(const char* display) {
  xcb_connection_t* connection = xcb_connect(display, nullptr);
  const bool ok = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return ok;
}

}  // namespace

std::optional<std::string> PrepareDisplay() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (NonEmpty(platform) && !AsksForWayland(platform)) return std::nullopt;
  const char* display = std::getenv("DISPLAY");
  if (!NonEmpty(display)) {
    if (NonEmpty(std::getenv("WAYLAND_DISPLAY"))) {
      return "no X server to show the window on: WAYLAND_DISPLAY is set but DISPLAY is not "
             "(XWayland is needed)";
    }
    return "no display to show the window on: DISPLAY is not set";
  }
  if (!CanConnect(display)) {
    return std::string("cannot connect to the X server at DISPLAY=") + display;
  }
  // Qt's own variable; set only for this process, so Qt picks xcb over Wayland.
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  return std::nullopt;
}

}  // namespace app

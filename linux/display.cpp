#include "linux/display.h"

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

}  // namespace

void XConnectionCloser::operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }

PreparedDisplay PrepareDisplay() {
  PreparedDisplay prepared;
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (NonEmpty(platform) && !AsksForWayland(platform)) return prepared;
  const char* display = std::getenv("DISPLAY");
  if (!NonEmpty(display)) {
    prepared.failure = NonEmpty(std::getenv("WAYLAND_DISPLAY"))
                           ? "no X server to show the window on: WAYLAND_DISPLAY is set but DISPLAY "
                             "is not (XWayland is needed)"
                           : "no display to show the window on: DISPLAY is not set";
    return prepared;
  }
  prepared.probe.reset(xcb_connect(display, nullptr));
  if (xcb_connection_has_error(prepared.probe.get()) != 0) {
    prepared.probe.reset();
    prepared.failure = std::string("cannot connect to the X server at DISPLAY=") + display;
    return prepared;
  }
  // Qt's own variable; set only for this process, so Qt picks xcb over Wayland.
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  return prepared;
}

}  // namespace app

#pragma once
// A private X server (Xvfb, no window manager: windows sit exactly where they
// are put) and the xdotool operations the window tests need.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "child_process.h"

namespace e2e {

using WindowId = unsigned long;

struct WindowGeometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Whether the server starts afresh each time its last client leaves, as Xvfb
// does unless told otherwise (xvfb-run and most scripts leave it so).
enum class XReset { Never, WhenLastClientLeaves };

class XServer {
 public:
  // Starts Xvfb on a free display (it picks one itself through -displayfd).
  // Throws std::runtime_error when it does not come up.
  explicit XServer(XReset reset = XReset::Never);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // ":N"
  const std::string& Display() const { return display_; }

  // The mapped windows of process pid whose title matches the extended regular
  // expression titlePattern (xdotool's matching).
  std::vector<WindowId> VisibleWindows(pid_t pid, const std::string& titlePattern) const;
  // Polls until such a window exists; nullopt after timeout.
  std::optional<WindowId> WaitForWindow(pid_t pid, const std::string& titlePattern,
                                        std::chrono::milliseconds timeout = std::chrono::seconds(15)) const;

  WindowGeometry Geometry(WindowId window) const;
  // Gives the window the keyboard focus, then types the xdotool key names.
  void PressKeys(WindowId window, const std::vector<std::string>& keys) const;
  void Move(WindowId window, int x, int y) const;
  // Asks the window to close as a window manager would (WM_DELETE_WINDOW).
  void Close(WindowId window) const;
  // The whole screen as an image file (png by the name's extension).
  void Screenshot(const std::string& file) const;

 private:
  CommandResult Tool(const std::vector<std::string>& argv) const;
  std::vector<std::string> ToolEnvironment() const;

  std::unique_ptr<ChildProcess> server_;
  std::string display_;
};

}  // namespace e2e

#pragma once
// Command-line mode where no display is: the form core runs on a view of
// plain values that prints every message to standard error and never waits,
// with no toolkit at all. It behaves as the Qt front end does on its offscreen
// platform: the same file bytes, state file, messages and exit codes.

#include <optional>
#include <string>

namespace app {

// The platform a run of this command line and environment would have no user
// to see it on, when it is command-line mode (an argument is given): the one
// QT_QPA_PLATFORM names ("offscreen" or "minimal"), or "offscreen" when
// neither DISPLAY nor WAYLAND_DISPLAY is set and no other platform is asked
// for. nullopt: the window's own front end runs (and a window mode without a
// display ends there with its clear error).
std::optional<std::string> HeadlessPlatform(int argc);

// Runs the editor without a display on platformName; returns the exit code.
int RunHeadless(int argc, char** argv, const std::string& platformName);

}  // namespace app

#pragma once
// The window runs as a program of its own, ferrowick-config-window, beside the
// executable (or in the install's program folder): the executable the user
// starts maps no toolkit library, and holds the termination signals back
// before anything of Qt is loaded. It hands over with execv, so the process
// stays the same one (its pid, its signals held back, one caught waiting) and
// the window program runs as the executable the user started.

namespace entry {

// The window program's first arguments after its name: this marker, then the
// started executable's path; the player name arguments follow.
inline constexpr const char* kStartedAs = "--started-as";

// Replaces the process with the window program; returns only when no window
// program could be started: exit code 1, after one line on standard error.
int HandOverToWindow(int argc, char** argv);

}  // namespace entry

#pragma once
// The Qt front end lives in a module of its own beside the executable
// (ferrowick-config-qt.so), loaded only when a window is to be shown: a run
// without a display never maps a Qt library, and main holds the termination
// signals back before any toolkit library is loaded.

namespace app {
class TerminationSignals;
}

namespace entry {

// Loads the module and runs the editor's window; returns the exit code, 1
// after one line on standard error when the module cannot be loaded.
int RunWindowFrontEnd(int argc, char** argv, app::TerminationSignals& terminationSignals);

}  // namespace entry

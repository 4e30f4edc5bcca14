#pragma once
// The Qt front end's entry: the display, signals and the Qt application object
// first, then the start-up sequence every front end shares
// (startup/startup_sequence.h) with Qt's window, loop and error box.

namespace app {
class TerminationSignals;
}

namespace qt {

// Runs the editor, its run ended by terminationSignals as by closing the
// window, then ends the process with the run's exit code.
[[noreturn]] void RunEditor(int argc, char** argv, app::TerminationSignals& terminationSignals);

}  // namespace qt

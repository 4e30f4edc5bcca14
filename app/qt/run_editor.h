#pragma once
// The Qt front end's entry: the display, signals and the Qt application object
// first, then the start-up sequence every front end shares
// (app/core/startup_sequence.h) with Qt's window, loop and error box.

namespace app {

// Runs the editor; returns the process exit code.
int RunEditor(int argc, char** argv);

}  // namespace app

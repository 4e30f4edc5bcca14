#pragma once
// The program entry's fixed sequence: create the window hidden, restore the
// editor state, give command-line mode its chance, run the loop, store the
// editor state. An error escaping a step (the window's handlers show their
// own) shows the program-level error box and ends the run with exit code 1.

namespace app {

// Runs the editor; returns the process exit code.
int RunEditor(int argc, char** argv);

}  // namespace app

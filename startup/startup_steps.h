#pragma once
// The steps of the start-up sequence (startup/startup_sequence.h) that stand
// on their own: restoring and storing the editor state, and running a step
// with the program-level error box.

#include <functional>
#include <string>

#include "startup/startup_sequence.h"

namespace app {

// Sets the window's position and OpenDialog.FileName from the state file (100,
// 100 for a missing or broken position), exactly as remembered. Throws platform::EFOpenError for a
// file that exists but cannot be read.
void LoadEditorState(WindowPort& window, const std::string& stateFile);

// Rewrites the state file from the window's position and OpenDialog.FileName.
// Throws the file errors; the old file then stays as it was.
void SaveEditorState(WindowPort& window, const EditorStateLocation& stateFile);

// Runs one step: whatever escapes it, of any kind, goes to standard error and
// to showErrorBox as the program-level error box's text, positioned at
// stepCode; false then. A platform::Exception is named by its class name and
// message, anything else by its C++ type and what().
bool RunStep(const void* stepCode, const std::function<void()>& step,
             const std::function<void(const std::string& text)>& showErrorBox);

}  // namespace app

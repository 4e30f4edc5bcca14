#pragma once
// The editor state file: the window position and the path of the configuration
// file, kept beside the executable between runs.

#include <string>

class TMainForm;

namespace app {

// The executable's path with its extension replaced by ".ini".
std::string EditorStateFile();

// Moves the window to the remembered position (100, 100 when missing or not a
// whole number) and restores OpenDialog.FileName. A missing file is no error;
// an unreadable one throws platform::EFOpenError.
void LoadEditorState(TMainForm& form, const std::string& stateFile);

// Rewrites the file whole, in the plain form: the window's current position and
// OpenDialog.FileName, nothing else. Throws platform::EFOpenError,
// EFCreateError or EWriteError and then leaves the old file as it was.
void SaveEditorState(const TMainForm& form, const std::string& stateFile);

}  // namespace app

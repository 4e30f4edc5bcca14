#pragma once
// The editor state file's content, the same for every front end: the window's
// position and the configuration file's path, in two sections of an INI file
// written in the plain form.

#include <cstdint>
#include <string>

namespace app {

struct EditorState {
  std::int32_t left = 100;
  std::int32_t top = 100;
  std::string fileName;  // OpenDialog.FileName; empty: none chosen
};

// The remembered state; 100, 100 for a position that is missing or not a whole
// number. A missing file is no error; an unreadable one throws
// platform::EFOpenError.
EditorState ReadEditorState(const std::string& stateFile);

// Rewrites the file whole with exactly this state. Opening it first makes an
// unreadable file fail before anything is replaced. Throws
// platform::EFOpenError, EFCreateError or EWriteError, and the old file then
// stays as it was.
void WriteEditorState(const std::string& stateFile, const EditorState& state);

}  // namespace app

#pragma once
// Where the Windows build keeps its editor state file. A copy in a folder its
// user can write (unpacked from the release zip anywhere in the user's files)
// keeps it beside itself: the executable's path with the extension ".ini", as
// does a copy that already has such a file beside it. Any other copy in a
// folder the user cannot write (Program Files, a read-only share)
// keeps it in %APPDATA%\ferrowick-config\ferrowick-config.ini, creating the
// folder when saving. The system's file virtualization is no way out: it never
// applies to a 64-bit program, and the manifest's asInvoker level turns it off
// for any other.

#include <string>

#include "startup/startup_sequence.h"

namespace win32 {

// The location for a copy at executablePath, decided once at start: a state
// file that exists beside it, or a folder that takes a new file now, makes it
// the copy's own.
app::EditorStateLocation WindowsEditorStateLocation(const std::string& executablePath);

}  // namespace win32

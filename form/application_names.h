#pragma once
// What the program calls itself and its files: the names come from the
// executable's own, so that a renamed copy keeps its own state file, and the
// per-user folder is the program's name.

#include <string>
#include <string_view>

namespace form {

// The per-user folder's name, and the state file's name inside it.
inline constexpr std::string_view kStateFolderName = "ferrowick-config";
inline constexpr std::string_view kStateFileName = "ferrowick-config.ini";

// The path with its last extension replaced by ".ini" (or ".ini" appended when
// the file name has none); a dot in a folder name is never an extension.
std::string EditorStateFileName(std::string_view executablePath);

// The executable's file name cut before its first "." with every character
// after the first in lower case: "/opt/CfgEdit.exe" gives "Cfgedit".
std::string ApplicationTitle(std::string_view executablePath);

// The editor state file of a copy that keeps it with the user's configuration:
// configHome + "/ferrowick-config/ferrowick-config.ini".
std::string ConfigHomeStateFileName(std::string_view configHome);

}  // namespace form

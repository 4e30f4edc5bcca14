#pragma once
// Where the user's own files live on a desktop: the home and configuration
// folders. The rules are pure functions of their inputs so that tests can give
// them any environment and a fake home folder.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The user's home folder: $HOME when it is an absolute path, else the password
// database's entry; empty when neither is known.
std::string HomeFolder();

// The folder for the user's configuration files: xdgConfigHome when it is an
// absolute path (an unset, empty or relative value is ignored, as the XDG base
// directory rules say), else home + "/.config".
std::string ConfigHome(const char* xdgConfigHome, std::string_view home);

// Creates folder and every missing folder above it, each private to the user
// (0700; on Windows with the ACL of the folder above), like "mkdir -p". Existing folders are left as they are. A folder
// that cannot be created is no error here: writing a file into it reports that.
void CreateFolders(const std::string& folder);

// Windows: the user's roaming application data folder (%APPDATA%), in the code
// page; empty when it is unknown or the code page cannot name it exactly.
std::string RoamingAppDataFolder();

// True when a new file can be created in folder, given with its final
// separator (one is created there and removed at once; on Linux one without a
// name where the file system allows, so none is ever seen).
bool FolderTakesNewFiles(const std::string& folder);

}  // namespace platform

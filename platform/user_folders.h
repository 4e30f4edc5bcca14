#pragma once
// Where the user's own files live on a desktop: the configuration folder and
// the game's Wine prefixes. The rules are pure functions of their inputs so that
// tests can give them any environment and a fake home folder.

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

// A Wine prefix as a place to offer the user: its "drive_c" folder and a short
// name for it (UTF-8).
struct WinePrefix {
  std::string driveFolder;
  std::string label;

  friend bool operator==(const WinePrefix&, const WinePrefix&) = default;
};

// Every Wine prefix found under home that has a "drive_c" folder, each once
// (links resolved), in this order and with these labels:
// - winePrefix ($WINEPREFIX, may be null): "Wine <folder name>";
// - the default prefix ~/.wine: "Wine";
// - Steam's Proton prefixes (steamapps/compatdata/<app id>/pfx) in every
//   library of every Steam installation (native, the ~/.steam link and
//   Flatpak; the libraries that its steamapps/libraryfolders.vdf lists): the
//   game's name from the appmanifest_<app id>.acf of any of those libraries,
//   else "Steam <app id>"; named ones sorted by name, then the others by id;
// - Lutris's game folders in ~/Games: "Lutris <folder name>";
// - Bottles (native and Flatpak): "Bottles <folder name>";
// prefixes of one place sorted by folder name unless said otherwise. Steam's
// files are read leniently: one that is missing, unreadable or malformed only
// costs the names or libraries it would have given. Reads a few folders and
// small files: cheap enough to run whenever a dialog opens.
std::vector<WinePrefix> WinePrefixes(std::string_view home, const char* winePrefix);

// The library folders that the text of Steam's steamapps/libraryfolders.vdf
// lists, in its order: the "path" of each numbered block, or each numbered
// value in the older form. Only absolute paths.
std::vector<std::string> SteamLibraryFolders(std::string_view libraryFoldersText);

// Labels are cut to this many characters, the last of them then being "…".
inline constexpr std::size_t kMaxPlaceLabelCharacters = 32;

// The game's name in the text of a Steam appmanifest_<id>.acf, fit for a list
// of places: control characters taken as blanks, blanks trimmed and runs of
// them made one, cut to kMaxPlaceLabelCharacters (never inside a UTF-8
// sequence); empty when the file names no game.
std::string SteamAppName(std::string_view manifestText);

// Windows: the user's roaming application data folder (%APPDATA%), in the code
// page; empty when it is unknown or the code page cannot name it exactly.
std::string RoamingAppDataFolder();

// Windows: true when a new file can be created in folder, given with its final
// separator (one is created there and removed at once).
bool FolderTakesNewFiles(const std::string& folder);

}  // namespace platform

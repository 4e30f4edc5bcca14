#pragma once
// Where the game's configuration file lives when it runs under Wine or
// Proton: the Wine prefixes in the user's home, found from Wine's, Steam's,
// Lutris's and Bottles' own folders and files, for the open dialog to offer.
// The rules are pure functions of their inputs so that tests can give them a
// fake home folder.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace places {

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

}  // namespace places

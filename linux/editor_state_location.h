#pragma once
// Where the Linux build keeps its editor state file (the window position and
// the path of the configuration file, kept between runs): beside the
// executable (a portable copy), in the user's configuration folder (an
// installed copy, whose folder the user cannot write), or, for the portable
// download, beside the executable where that folder can take it and in the
// user's configuration folder where it cannot.

#include <optional>
#include <string>

#include "startup/startup_sequence.h"

namespace app {

enum class StateLocation {
  // The executable's path with its extension replaced by ".ini".
  BesideExecutable,
  // $XDG_CONFIG_HOME/ferrowick-config/ferrowick-config.ini, ~/.config when
  // that is unset or not absolute; saving creates the folder.
  ConfigHome,
  // BesideExecutable's file when it exists or the executable's folder takes
  // new files, else ConfigHome's (also when that has no place). Decided at
  // every start: the same unpacked copy may sit in a home folder today and on
  // a read-only share tomorrow, and it should remember in both.
  BesideExecutableElseConfigHome,
};

// Chosen when building (the CMake options FERROWICK_STATE_IN_CONFIG_HOME and
// FERROWICK_PORTABLE).
#if defined(FERROWICK_STATE_IN_CONFIG_HOME)
inline constexpr StateLocation kStateLocation = StateLocation::ConfigHome;
#elif defined(FERROWICK_STATE_BESIDE_ELSE_CONFIG_HOME)
inline constexpr StateLocation kStateLocation = StateLocation::BesideExecutableElseConfigHome;
#else
inline constexpr StateLocation kStateLocation = StateLocation::BesideExecutable;
#endif

// The editor state file's full path for this process; nullopt when it has no
// place: in the user's configuration folder with neither XDG_CONFIG_HOME nor
// HOME set and no home folder in the password database (never "/.config").
std::optional<std::string> EditorStateFile(StateLocation location = kStateLocation);

// The same for the executable at executablePath.
std::optional<std::string> EditorStateFile(StateLocation location, const std::string& executablePath);

// What a run without a place for its state file prints before it ends.
inline constexpr const char* kNoStateFolderMessage =
    "no folder for the editor state file: HOME is not set and the password database names no home folder "
    "for this user (set HOME or XDG_CONFIG_HOME)";

// The state file at stateFile as the start-up sequence takes it: in the
// user's configuration folder its folder is created before saving (for
// BesideExecutableElseConfigHome whenever stateFile is not beside the
// running executable).
EditorStateLocation Location(const std::string& stateFile, StateLocation location = kStateLocation);

}  // namespace app

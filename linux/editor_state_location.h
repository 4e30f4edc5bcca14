#pragma once
// Where the Linux build keeps its editor state file (the window position and
// the path of the configuration file, kept between runs): beside the
// executable (a portable copy) or in the user's configuration folder (an
// installed copy, whose folder the user cannot write).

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
};

// Chosen when building (the CMake option FERROWICK_STATE_IN_CONFIG_HOME).
#ifdef FERROWICK_STATE_IN_CONFIG_HOME
inline constexpr StateLocation kStateLocation = StateLocation::ConfigHome;
#else
inline constexpr StateLocation kStateLocation = StateLocation::BesideExecutable;
#endif

// The editor state file's full path for this process; nullopt when it has no
// place: in the user's configuration folder with neither XDG_CONFIG_HOME nor
// HOME set and no home folder in the password database (never "/.config").
std::optional<std::string> EditorStateFile(StateLocation location = kStateLocation);

// What a run without a place for its state file prints before it ends.
inline constexpr const char* kNoStateFolderMessage =
    "no folder for the editor state file: HOME is not set and the password database names no home folder "
    "for this user (set HOME or XDG_CONFIG_HOME)";

// The state file at stateFile as the start-up sequence takes it: in the
// user's configuration folder its folder is created before saving.
EditorStateLocation Location(const std::string& stateFile, StateLocation location = kStateLocation);

}  // namespace app

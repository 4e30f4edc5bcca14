#pragma once
// Where the Linux build keeps its editor state file (the window position and
// the path of the configuration file, kept between runs): beside the
// executable (a portable copy) or in the user's configuration folder (an
// installed copy, whose folder the user cannot write).

#include <string>

#include "app/core/startup_sequence.h"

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

// The editor state file's full path for this process.
std::string EditorStateFile(StateLocation location = kStateLocation);

// The state file at stateFile as the start-up sequence takes it: in the
// user's configuration folder its folder is created before saving.
EditorStateLocation Location(const std::string& stateFile, StateLocation location = kStateLocation);

}  // namespace app

#pragma once
// The editor state file: the window position and the path of the configuration
// file, kept between runs beside the executable (a portable copy) or in the
// user's configuration folder (an installed copy, whose folder the user cannot
// write).

#include <string>

#include "app/startup_sequence.h"

class TMainForm;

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

// Moves the window to the remembered position (100, 100 when missing or not a
// whole number) and restores OpenDialog.FileName. A missing file is no error;
// an unreadable one throws platform::EFOpenError.
void LoadEditorState(TMainForm& form, const std::string& stateFile);

// Rewrites the file whole, in the plain form: the window's current position and
// OpenDialog.FileName, nothing else. Throws platform::EFOpenError,
// EFCreateError or EWriteError and then leaves the old file as it was. In the
// user's configuration folder the file's folder is created first when missing;
// beside the executable no folder is ever created.
void SaveEditorState(TMainForm& form, const std::string& stateFile,
                     StateLocation location = kStateLocation);

// The state file at stateFile as the start-up sequence takes it: in the
// user's configuration folder its folder is created before saving.
EditorStateLocation Location(const std::string& stateFile, StateLocation location = kStateLocation);

}  // namespace app

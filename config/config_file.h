#pragma once
// Loading a configuration file into the setting controls and saving them (or a
// player name alone) into it, keeping every other section and entry.

#include <string>
#include <string_view>

#include "config/settings.h"

namespace config {

// Sets each control from the file, table row by table row; a missing or
// invalid key leaves its control as it is. Throws platform::EFOpenError, or
// EOverflow / EInvalidOp at a row whose real cannot be taken (earlier rows keep
// their new values).
void LoadConfigFile(const std::string& fileName, SettingControls& controls, char decimalSeparator);

// What a save writes: every row from the controls (the write button), or the
// player name alone (command-line mode), which reads no control.
enum class SaveMode { Full, NameOnly };

// Saves as mode says; playerName counts only for the name-only save. Writes
// the spaced form, keeping every other section and entry; creates a missing
// file.
void SaveConfigFile(const std::string& fileName, SaveMode mode, std::string_view playerName,
                    const SettingControls& controls, char decimalSeparator);

}  // namespace config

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

// Saves every row from the controls (the write button). Writes the spaced
// form, keeping every other section and entry; creates a missing file.
void SaveConfigFile(const std::string& fileName, const SettingControls& controls, char decimalSeparator);

// Saves the player name alone (command-line mode), as SaveConfigFile writes.
void SavePlayerName(const std::string& fileName, std::string_view playerName);

}  // namespace config

#pragma once
// Command-line mode: the first argument is written as the player's name into
// the remembered configuration file, and the program then ends by itself.

#include <functional>
#include <string>
#include <vector>

#include "app/command_line_mode.h"

class TMainForm;

namespace app {

// The arguments after the program's name, in the configuration code page; a
// character the code page lacks becomes "?".
std::vector<std::string> PlayerNameArguments(int argc, const char* const* argv);

// With an argument and a remembered configuration file: the name-only save of
// the first argument, then requestTermination(). Otherwise nothing. Throws
// EInvalidPlayerName before writing anything when the name holds CR, LF or NUL,
// and the file errors of the save.
void ProcessCommandLine(TMainForm& form, const std::vector<std::string>& arguments,
                        const std::function<void()>& requestTermination);

}  // namespace app

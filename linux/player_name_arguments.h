#pragma once
// The Linux command line as command-line mode takes it.

#include <string>
#include <vector>

namespace app {

// The arguments after the program's name, in the configuration code page; a
// character the code page lacks becomes "?".
std::vector<std::string> PlayerNameArguments(int argc, const char* const* argv);

}  // namespace app

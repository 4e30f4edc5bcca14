#pragma once
// The Windows front end's entry: the shared start-up sequence with the Win32
// window, its message loop and the system's message box.

#include <string>
#include <vector>

namespace win32 {

// Runs the editor started as executable (its full path) with arguments, the
// command line after the program's name in the configuration code page;
// returns the process exit code.
int RunEditor(const std::string& executable, const std::vector<std::string>& arguments);

}  // namespace win32

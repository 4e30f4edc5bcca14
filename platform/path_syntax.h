#pragma once
// How the running system spells paths and names the running executable, for
// process.cpp. process_posix.cpp and process_windows.cpp each define these.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::path_syntax {

// True for a byte that ends a folder name ("/"; on Windows "\" and ":").
bool IsFolderSeparator(char c);

// The length in bytes of the path character at `at`: a double-byte character
// of the code page is taken whole, so its trail byte is never a separator.
std::size_t CharacterLength(std::string_view path, std::size_t at);

// The running executable's full path as the system reports it; empty when it
// cannot say.
std::string SystemExecutablePath();

}  // namespace platform::path_syntax

#pragma once
// File names as the program keeps them: UTF-8 on Windows (converted from and
// to the system's wide names, so that a name of any script works whatever the
// ANSI code page), the system's own bytes elsewhere.

#include <string>
#include <string_view>

namespace platform {

// A file name as the editor state file stores it, and back. On Windows the
// stored form is the ANSI code page's text when that page holds the name
// exactly (as earlier versions wrote it, so their files keep working both
// ways), else the UTF-8 byte order mark followed by the UTF-8 name: no path in
// any ANSI code page starts with those bytes. Elsewhere both are the name itself.
std::string StoredFileName(std::string_view fileName);
std::string FileNameFromStore(std::string_view stored);

}  // namespace platform

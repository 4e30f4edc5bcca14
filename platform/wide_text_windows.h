#pragma once
// UTF-16 to and from a code page, for the *_windows.cpp files of this layer
// and the Win32 front end's file names.
// File names are UTF-8 in the program on every system; the system takes and
// gives them as UTF-16.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform::wide_text {

// text in code page `from` as UTF-16; nullopt when it holds a byte sequence
// that page does not define.
std::optional<std::wstring> ToWide(UINT from, std::string_view text);

// UTF-16 in code page `to`; nullopt when a character has no exact form there
// (no best-fit look-alikes, no default character). For UTF-8 a lone surrogate
// becomes U+FFFD.
std::optional<std::string> FromWide(UINT to, std::wstring_view wide);

// A file name as the system's wide path; nullopt when it is empty, is not
// UTF-8 or holds a NUL (which would cut the name the system sees).
std::optional<std::wstring> WidePath(std::string_view name);

// A path the system gave, as UTF-8.
std::string Utf8Path(std::wstring_view wide);

}  // namespace platform::wide_text

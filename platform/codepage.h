#pragma once
// The code page of configuration text: CP932 (Windows Shift-JIS), the game's,
// on every system whatever its locale or ANSI code page.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// True when byte starts a double-byte character.
bool IsLeadByte(unsigned char byte);

// Name equality of INI sections and entries: equal once ASCII letters are
// upper-cased, where the second byte of a double-byte character is never a
// letter.
bool NamesEqual(std::string_view a, std::string_view b);

// Code-page text as UTF-8; nullopt when text holds bytes the code page cannot show.
std::optional<std::string> CodePageToUtf8(std::string_view text);

// UTF-8 as code-page text; nullopt when a character has no code-page form.
std::optional<std::string> Utf8ToCodePage(std::string_view utf8);

// Code-page bytes as UTF-8 for a window to show. A byte that starts no
// character of the code page shows as a private-use character (U+F780 plus the
// byte) that CodePageFromDisplay turns back into the same byte, so no byte is
// ever lost; the code page's own private-use range ends well below, at U+E757.
std::string CodePageToDisplay(std::string_view bytes);

// What a window shows as code-page bytes; nullopt when a character has no
// code-page form.
std::optional<std::string> CodePageFromDisplay(std::string_view utf8);

// The command-line conversion: a character without code-page form becomes "?",
// bytes that are not valid UTF-8 pass unchanged.
std::string Utf8ToCodePageLossy(std::string_view utf8);

}  // namespace platform

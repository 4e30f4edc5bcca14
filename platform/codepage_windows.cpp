/*
 * Converts configuration text between CP932 and UTF-8, and UTF-8 names to wide paths, by going
 * through UTF-16 with the Win32 conversion calls. ToWide and FromWide each call the system twice:
 * once to measure the result, once to fill it. Any text that does not convert exactly gives
 * nullopt, and CodePageToUtf8 and Utf8ToCodePage chain the two steps.
 */
#include <windows.h>

#include <climits>

#include "platform/codepage.h"
#include "platform/wide_text_windows.h"

namespace platform {
namespace wide_text {

// MB_ERR_INVALID_CHARS makes bytes that form no character fail the measuring call, which gives
// nullopt instead of replacement characters.
std::optional<std::wstring> ToWide(UINT from, std::string_view text) {
  if (text.empty()) return std::wstring();
  // The Win32 calls take int lengths, so longer text cannot be passed at all.
  if (text.size() > INT_MAX) return std::nullopt;
  const int size = static_cast<int>(text.size());
  const int length = ::MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
  return wide;
}

std::optional<std::string> FromWide(UINT to, std::wstring_view wide) {
  if (wide.empty()) return std::string();
  if (wide.size() > INT_MAX) return std::nullopt;
  const int size = static_cast<int>(wide.size());
  // UTF-8 takes neither flag nor default-character pointer.
  const DWORD flags = to == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* usedDefaultOut = to == CP_UTF8 ? nullptr : &usedDefault;
  const int length = ::WideCharToMultiByte(to, flags, wide.data(), size, nullptr, 0, nullptr, usedDefaultOut);
  // usedDefault can only become TRUE for a code-page target, where a character written as the
  // default marks the text as unconvertible.
  if (length <= 0 || usedDefault) return std::nullopt;
  std::string text(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(to, flags, wide.data(), size, text.data(), length, nullptr, usedDefaultOut);
  if (usedDefault) return std::nullopt;
  return text;
}

std::optional<std::wstring> WidePath(std::string_view name) {
  if (name.empty()) return std::nullopt;
  auto wide = ToWide(CP_UTF8, name);
  // A NUL inside the name would end the path early once it is passed as a C string.
  if (!wide || wide->find(L'\0') != std::wstring::npos) return std::nullopt;
  return wide;
}

// A failed conversion gives an empty path.
std::string Utf8Path(std::wstring_view wide) { return FromWide(CP_UTF8, wide).value_or(std::string()); }

}  // namespace wide_text

namespace {

using wide_text::FromWide;
using wide_text::ToWide;

// The game reads its configuration as Shift-JIS on every system, so the
// player's ANSI code page must not change how its text converts.
constexpr UINT kConfigurationCodePage = 932;

}  // namespace

bool IsLeadByte(unsigned char byte) { return ::IsDBCSLeadByteEx(kConfigurationCodePage, byte) != FALSE; }

std::optional<std::string> CodePageToUtf8(std::string_view text) {
  const auto wide = ToWide(kConfigurationCodePage, text);
  if (!wide) return std::nullopt;
  return FromWide(CP_UTF8, *wide);
}

std::optional<std::string> Utf8ToCodePage(std::string_view utf8) {
  const auto wide = ToWide(CP_UTF8, utf8);
  if (!wide) return std::nullopt;
  return FromWide(kConfigurationCodePage, *wide);
}

}  // namespace platform

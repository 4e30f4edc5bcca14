#pragma once
// Text at the edges of the Win32 front end: the design's texts and file names
// are UTF-8, the configuration file's text is code page 932 whatever the
// system's ANSI code page; the window functions take UTF-16.

#include <windows.h>

#include <string>
#include <string_view>

namespace win32 {

inline constexpr UINT kConfigurationCodePage = 932;

// text in code page `codePage` (CP_UTF8 or kConfigurationCodePage) as UTF-16.
inline std::wstring Widen(UINT codePage, std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = ::MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) ::MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
  return wide;
}

// UTF-16 in code page `codePage`.
inline std::string Narrow(UINT codePage, std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length = ::WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) ::WideCharToMultiByte(codePage, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

inline std::wstring FromDesign(std::string_view utf8) { return Widen(CP_UTF8, utf8); }

inline std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace win32

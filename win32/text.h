#pragma once
// Text at the edges of the Win32 front end: the design's texts and file names
// are UTF-8 (file names convert through platform/wide_text_windows.h), the
// configuration file's text is code page 932 and reaches the window through
// form::NameField; the window functions take UTF-16.

#include <windows.h>

#include <string>
#include <string_view>

namespace win32 {

// A design text or message as the window functions take it.
inline std::wstring FromDesign(std::string_view utf8) {
  const int size = static_cast<int>(utf8.size());
  const int length = utf8.empty() ? 0 : ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

inline std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The size text takes in font: on one line (DT_SINGLELINE in format), or
// wrapped at maxWidth (DT_WORDBREAK); "&" is never a mnemonic prefix.
inline SIZE TextExtent(HWND window, HFONT font, const std::wstring& text, UINT format, int maxWidth = 0) {
  HDC dc = ::GetDC(window);
  HGDIOBJ old = ::SelectObject(dc, font);
  RECT rect{0, 0, maxWidth, 0};
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CALCRECT | DT_NOPREFIX | format);
  ::SelectObject(dc, old);
  ::ReleaseDC(window, dc);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace win32

#include <windows.h>

#include <cwchar>

#include "platform/codepage.h"
#include "platform/path_syntax.h"
#include "platform/process.h"

namespace platform {

namespace path_syntax {

bool IsFolderSeparator(char c) { return c == '\\' || c == ':'; }

// Paths are text of the ANSI code page, where a trail byte may be a backslash.
std::size_t CharacterLength(std::string_view path, std::size_t at) {
  return ::IsDBCSLeadByte(static_cast<BYTE>(path[at])) && at + 1 < path.size() ? 2 : 1;
}

}  // namespace path_syntax

std::string ExecutablePath() {
  // At most MAX_PATH characters; a longer path comes back cut, as the system gives it.
  char buffer[MAX_PATH];
  const DWORD length = ::GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  return std::string(buffer, length);
}

std::optional<std::string> SystemCommandLine() {
  // The wide line holds every character the player typed; the ANSI one would
  // already have lost those the system's code page lacks.
  const wchar_t* line = ::GetCommandLineW();
  if (!line || !*line) return std::string();
  const int wideLength = static_cast<int>(std::wcslen(line));
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, line, wideLength, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, line, wideLength, utf8.data(), length, nullptr, nullptr);
  return Utf8ToCodePageLossy(utf8);
}

StartupShowState RequestedShowState() {
  STARTUPINFOA info{};
  info.cb = sizeof info;
  ::GetStartupInfoA(&info);
  if (info.dwFlags & STARTF_USESHOWWINDOW) {
    if (info.wShowWindow == SW_SHOWMAXIMIZED) return StartupShowState::Maximized;
    if (info.wShowWindow == SW_SHOWMINNOACTIVE) return StartupShowState::MinimizedNoActivate;
  }
  return StartupShowState::Normal;
}

std::uint32_t ImageOffset(const void* code) {
  // The program is one static executable: its code lies in the main module.
  const auto base = reinterpret_cast<std::uintptr_t>(::GetModuleHandleW(nullptr));
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(code) - base);
}

}  // namespace platform

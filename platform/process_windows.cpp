#include <windows.h>

#include "platform/codepage.h"
#include "platform/path_syntax.h"
#include "platform/process.h"

namespace platform {

namespace path_syntax {

bool IsFolderSeparator(char c) { return c == '\\' || c == ':'; }

// Paths are code-page text, where a trail byte may be a backslash.
std::size_t CharacterLength(std::string_view path, std::size_t at) {
  return IsLeadByte(static_cast<unsigned char>(path[at])) && at + 1 < path.size() ? 2 : 1;
}

}  // namespace path_syntax

std::string ExecutablePath() {
  // At most MAX_PATH characters; a longer path comes back cut, as the system gives it.
  char buffer[MAX_PATH];
  const DWORD length = ::GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  return std::string(buffer, length);
}

std::optional<std::string> SystemCommandLine() {
  const char* line = ::GetCommandLineA();
  return std::string(line ? line : "");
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

#include <windows.h>

#include "platform/codepage.h"
#include "platform/path_syntax.h"
#include "platform/process.h"
#include "platform/wide_text_windows.h"

namespace platform {

namespace path_syntax {

bool IsFolderSeparator(char c) { return c == '\\' || c == ':'; }

// Paths are UTF-8, where no byte of a longer character is a separator or a dot.
std::size_t CharacterLength(std::string_view, std::size_t) { return 1; }

std::string SystemExecutablePath() {
  // The buffer grows until the whole path fits, however long.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return wide_text::Utf8Path(path);
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace path_syntax

std::optional<std::string> SystemCommandLine() {
  // The wide line holds every character the player typed; the ANSI one would
  // already have lost those the system's code page lacks.
  const wchar_t* line = ::GetCommandLineW();
  return Utf8ToCodePageLossy(wide_text::Utf8Path(line ? line : L""));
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

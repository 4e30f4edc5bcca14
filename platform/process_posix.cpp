#include <dlfcn.h>
#include <sys/auxv.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/path_syntax.h"
#include "platform/process.h"
#include "platform/system_calls.h"

namespace platform {

namespace path_syntax {

bool IsFolderSeparator(char c) { return c == '/'; }

// Paths are bytes in the file system's encoding, UTF-8, where a byte below
// 0x80 is always a character of its own. (Neither "." nor "/" can be a code-page
// trail byte either, so code-page names come out the same.)
std::size_t CharacterLength(std::string_view, std::size_t) { return 1; }

std::string SystemExecutablePath() {
  if (auto path = ReadSymbolicLink("/proc/self/exe")) return *path;
  // No /proc (or it failed us): the name the kernel started the program by,
  // made absolute. Never an empty path, which would put the editor state file
  // into whatever the working folder happens to be.
  const auto* started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
  if (!started || !*started) return {};
  if (started[0] == '/') return started;
  std::string folder(4096, '\0');
  if (!System().getcwd(folder.data(), folder.size())) return {};
  return folder.c_str() + std::string("/") + started;
}

}  // namespace path_syntax

// The command line arrives split, as argv.
std::optional<std::string> SystemCommandLine() { return std::nullopt; }

// X11 has no start-up request for how the first window is shown.
StartupShowState RequestedShowState() { return StartupShowState::Normal; }

std::uint32_t ImageOffset(const void* code) {
  Dl_info info{};
  const auto address = reinterpret_cast<std::uintptr_t>(code);
  if (dladdr(code, &info) == 0 || info.dli_fbase == nullptr) return static_cast<std::uint32_t>(address);
  return static_cast<std::uint32_t>(address - reinterpret_cast<std::uintptr_t>(info.dli_fbase));
}

}  // namespace platform

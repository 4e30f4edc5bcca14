#include "platform/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/system_calls.h"

namespace platform {
namespace {

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

}  // namespace

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (IsAbsolute(home)) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && IsAbsolute(entry->pw_dir)) {
    return entry->pw_dir;
  }
  return {};
}

std::string ConfigHome(const char* xdgConfigHome, std::string_view home) {
  if (IsAbsolute(xdgConfigHome)) return xdgConfigHome;
  return std::string(home) + "/.config";
}

void CreateFolders(const std::string& folder) {
  // Each level in turn, from the top: an existing one (or a link to one) is
  // fine, the first that cannot be made ends the walk.
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string level = folder.substr(0, end);
    if (!level.empty() && level.back() != '/' && System().mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return;
    if (end == std::string::npos) return;
  }
}

}  // namespace platform

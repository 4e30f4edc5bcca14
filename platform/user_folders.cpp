#include "platform/user_folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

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

bool FolderTakesNewFiles(const std::string& folder) {
  // Creating a file is the only answer that holds for every reason a folder
  // may refuse one: its mode, an ACL, a read-only mount, a share's rules.
  // access(2) would miss some of them. An unnamed file leaves nothing behind
  // even if the process dies at once.
  const std::string place = folder.empty() ? std::string(".") : folder;
  int fd = System().open(place.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) {
    System().close(fd);
    return true;
  }
  // Only a file system without unnamed files gets a named one; any other
  // error is the folder's answer.
  if (errno != EOPNOTSUPP && errno != EISDIR) return false;
  const std::string stem = folder + ".ferrowick-config-" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string probe = stem + std::to_string(attempt) + ".tmp";
    fd = System().open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
      System().close(fd);
      System().unlink(probe.c_str());
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

}  // namespace platform

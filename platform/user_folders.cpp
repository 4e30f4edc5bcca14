#include "platform/user_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/system_calls.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// Every folder directly inside parent, sorted by name; none when parent is
// missing or unreadable.
std::vector<fs::path> SubfoldersOf(const fs::path& parent) {
  std::vector<fs::path> folders;
  std::error_code error;
  for (fs::directory_iterator it(parent, error), end; !error && it != end; it.increment(error)) {
    if (IsFolder(it->path())) folders.push_back(it->path());
  }
  std::sort(folders.begin(), folders.end());
  return folders;
}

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

std::string ConfigHomeStateFileName(std::string_view configHome) {
  return std::string(configHome) + "/ferrowick-config/ferrowick-config.ini";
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

std::vector<std::string> WinePrefixDriveFolders(std::string_view home, const char* winePrefix) {
  const fs::path base(home);
  std::vector<fs::path> candidates;
  if (winePrefix != nullptr && winePrefix[0] != '\0') candidates.push_back(fs::path(winePrefix) / "drive_c");
  candidates.push_back(base / ".wine/drive_c");

  // Proton keeps one prefix per game, named by the game's Steam id.
  for (const char* steam : {".steam/steam", ".local/share/Steam",
                            ".var/app/com.valvesoftware.Steam/.local/share/Steam",
                            ".var/app/com.valvesoftware.Steam/.steam/steam"}) {
    for (const auto& game : SubfoldersOf(base / steam / "steamapps/compatdata")) {
      candidates.push_back(game / "pfx/drive_c");
    }
  }
  // Lutris makes each game's folder its prefix; Bottles keeps one per bottle.
  for (const char* place : {"Games", ".local/share/bottles/bottles",
                            ".var/app/com.usebottles.bottles/data/bottles/bottles"}) {
    for (const auto& prefix : SubfoldersOf(base / place)) candidates.push_back(prefix / "drive_c");
  }

  std::vector<std::string> folders;
  std::set<fs::path> seen;
  for (const auto& candidate : candidates) {
    if (!IsFolder(candidate)) continue;
    std::error_code error;
    const fs::path real = fs::canonical(candidate, error);
    if (error || !seen.insert(real).second) continue;
    folders.push_back(candidate.lexically_normal().string());
  }
  return folders;
}

}  // namespace platform

#include "places/wine_prefixes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <tuple>

#include "places/key_values.h"
#include "platform/system_calls.h"

namespace places {
namespace {

using platform::System;

namespace fs = std::filesystem;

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

// Steam's files are a few kilobytes; more than this is not one of them.
constexpr std::size_t kMaxSteamFileBytes = 1 << 20;

// The first maxBytes of a regular file; nullopt when it cannot be read. A FIFO
// or a device in its place is refused without waiting on it.
std::optional<std::string> ReadSmallFile(const fs::path& path, std::size_t maxBytes) {
  const int fd = System().open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  struct stat status {};
  bool ok = System().fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  while (ok && bytes.size() < maxBytes) {
    char buffer[8192];
    const ssize_t got = System().read(fd, buffer, std::min(sizeof buffer, maxBytes - bytes.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  System().close(fd);
  if (!ok) return std::nullopt;
  return bytes;
}

// The Steam app id that names a compatdata folder: decimal digits only, never
// 0 (Steam keeps a prefix of its own there, which belongs to no game).
std::optional<std::uint64_t> AppId(const std::string& name) {
  if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  std::uint64_t id = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
  if (error != std::errc() || end != name.data() + name.size() || id == 0) return std::nullopt;
  return id;
}

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The Steam installations a player may have: native (the ~/.steam link and
// the data folder it points to) and Flatpak.
constexpr const char* kSteamRoots[] = {".steam/steam", ".local/share/Steam",
                                       ".var/app/com.valvesoftware.Steam/.local/share/Steam",
                                       ".var/app/com.valvesoftware.Steam/.steam/steam"};

// Every Steam library under home, each once: each installation's own folder,
// then the libraries (other disks) its libraryfolders.vdf lists.
std::vector<fs::path> SteamLibraries(const fs::path& home) {
  std::vector<fs::path> libraries;
  std::set<fs::path> seen;
  const auto add = [&](const fs::path& library) {
    std::error_code error;
    const fs::path real = fs::canonical(library / "steamapps", error);
    if (!error && IsFolder(real) && seen.insert(real).second) libraries.push_back(library.lexically_normal());
  };
  for (const char* root : kSteamRoots) {
    add(home / root);
    if (const auto text = ReadSmallFile(home / root / "steamapps/libraryfolders.vdf", kMaxSteamFileBytes)) {
      for (const std::string& folder : SteamLibraryFolders(*text)) add(folder);
    }
  }
  return libraries;
}

// The Proton prefixes of every Steam library under home that have a drive_c,
// labelled with their games' names and sorted for a list.
std::vector<WinePrefix> SteamPrefixes(const fs::path& home) {
  const std::vector<fs::path> libraries = SteamLibraries(home);
  // A game's manifest lies in the library that holds its prefix; the others
  // are looked at too, for a game moved since.
  const auto nameOf = [&libraries](std::uint64_t id, const fs::path& own) {
    const std::string file = "steamapps/appmanifest_" + std::to_string(id) + ".acf";
    std::vector<fs::path> order{own};
    order.insert(order.end(), libraries.begin(), libraries.end());
    for (const fs::path& library : order) {
      if (const auto text = ReadSmallFile(library / file, kMaxSteamFileBytes)) {
        if (std::string name = SteamAppName(*text); !name.empty()) return name;
      }
    }
    return std::string();
  };

  struct Found {
    std::string name;
    std::string sortKey;
    std::uint64_t id;
    fs::path driveFolder;
  };
  std::vector<Found> found;
  for (const fs::path& library : libraries) {
    for (const fs::path& game : SubfoldersOf(library / "steamapps/compatdata")) {
      const auto id = AppId(game.filename().string());
      const fs::path driveFolder = game / "pfx/drive_c";
      if (!id || !IsFolder(driveFolder)) continue;
      std::string name = nameOf(*id, library);
      found.push_back({name, AsciiLower(name), *id, driveFolder});
    }
  }
  // Named games first, by name; then the others, by id.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return std::tuple(a.name.empty(), a.sortKey, a.name, a.id) < std::tuple(b.name.empty(), b.sortKey, b.name, b.id);
  });
  std::vector<WinePrefix> prefixes;
  for (const Found& game : found) {
    prefixes.push_back({game.driveFolder.string(), game.name.empty() ? "Steam " + std::to_string(game.id) : game.name});
  }
  return prefixes;
}

}  // namespace

std::vector<WinePrefix> WinePrefixes(std::string_view home, const char* winePrefix) {
  const fs::path base(home);
  std::vector<WinePrefix> candidates;
  const bool winePrefixGiven = winePrefix != nullptr && winePrefix[0] != '\0';
  if (winePrefixGiven) {
    const fs::path prefix = fs::path(winePrefix).lexically_normal();
    const fs::path named = prefix.has_filename() ? prefix : prefix.parent_path();
    candidates.push_back({(prefix / "drive_c").string(), "Wine " + named.filename().string()});
  }
  candidates.push_back({(base / ".wine/drive_c").string(), "Wine"});
  for (WinePrefix& steam : SteamPrefixes(base)) candidates.push_back(std::move(steam));
  // Lutris makes each game's folder its prefix; Bottles keeps one per bottle.
  for (const auto& [place, kind] :
       {std::pair{"Games", "Lutris "}, std::pair{".local/share/bottles/bottles", "Bottles "},
        std::pair{".var/app/com.usebottles.bottles/data/bottles/bottles", "Bottles "}}) {
    for (const auto& prefix : SubfoldersOf(base / place)) {
      candidates.push_back({(prefix / "drive_c").string(), kind + prefix.filename().string()});
    }
  }

  std::vector<WinePrefix> prefixes;
  std::map<fs::path, std::size_t> seen;  // real folder -> its place in prefixes
  bool winePrefixListed = false;
  for (std::size_t at = 0; at < candidates.size(); ++at) {
    WinePrefix& candidate = candidates[at];
    if (!IsFolder(candidate.driveFolder)) continue;
    std::error_code error;
    const fs::path real = fs::canonical(candidate.driveFolder, error);
    if (error) continue;
    if (const auto [first, added] = seen.emplace(real, prefixes.size()); !added) {
      // $WINEPREFIX pointing at a prefix found anyway keeps its place first
      // but says which prefix it is.
      if (first->second == 0 && winePrefixListed) {
        prefixes.front().label = candidate.label;
        winePrefixListed = false;
      }
      continue;
    }
    if (at == 0 && winePrefixGiven) winePrefixListed = true;
    candidate.driveFolder = fs::path(candidate.driveFolder).lexically_normal().string();
    prefixes.push_back(std::move(candidate));
  }
  return prefixes;
}

std::vector<std::string> SteamLibraryFolders(std::string_view libraryFoldersText) {
  const KeyValues document = ParseKeyValues(libraryFoldersText);
  const KeyValues* list = document.Find("libraryfolders");
  if (list == nullptr || !list->isBlock) return {};
  std::vector<std::string> folders;
  for (const KeyValues& entry : list->entries) {
    // Numbered entries only: the older form keeps statistics beside them.
    if (entry.key.empty() || entry.key.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string_view path = entry.isBlock ? entry.ValueOf("path") : std::string_view(entry.value);
    if (path.starts_with('/') && path.find('\0') == std::string_view::npos) folders.emplace_back(path);
  }
  return folders;
}

std::string SteamAppName(std::string_view manifestText) {
  const KeyValues document = ParseKeyValues(manifestText);
  const KeyValues* app = document.Find("AppState");
  if (app == nullptr) return {};
  // Blanks for control characters, one blank for a run, none at the ends.
  std::string name;
  for (const char c : app->ValueOf("name")) {
    const bool blank = static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
    if (!blank) {
      name += c;
    } else if (!name.empty() && name.back() != ' ') {
      name += ' ';
    }
  }
  if (!name.empty() && name.back() == ' ') name.pop_back();
  // Cut by characters, never inside a UTF-8 sequence: a character starts at
  // every byte that is not a continuation byte.
  const auto starts = [&name](std::size_t at) { return (static_cast<unsigned char>(name[at]) & 0xC0) != 0x80; };
  std::size_t characters = 0;
  for (std::size_t at = 0; at < name.size(); ++at) {
    if (!starts(at)) continue;
    if (++characters == kMaxPlaceLabelCharacters) {
      // This is the last character that fits; keep it only when it ends the name.
      std::size_t next = at + 1;
      while (next < name.size() && !starts(next)) ++next;
      if (next < name.size()) name = name.substr(0, at) + "\u2026";
      break;
    }
  }
  return name;
}

}  // namespace places

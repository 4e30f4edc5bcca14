/*
 * Gives each test a newly made folder under the system's temporary folder, removed with everything
 * in it when the object is destroyed, plus whole-file read and write helpers and an lstat helper,
 * all of which throw std::runtime_error when they fail. A TempFolder owns its folder, so it can be
 * neither copied nor assigned. Paths inside it are formed with operator/, and entries() lists what
 * a folder holds, so a test can see stray files.
 */
#pragma once
// A fresh folder per test and the few file helpers the platform tests share.

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::testing {

class TempFolder {
 public:
  TempFolder() {
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so once it succeeds
    // the pattern string itself is the new folder's path.
    std::string pattern = (std::filesystem::temp_directory_path() / "platform-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    // Every step reports its errors into this code instead of throwing, since an exception leaving
    // a destructor would end the program.
    std::error_code ignored;
    // Tests make folders read-only; give them back their write bit so they can go.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      // Links are skipped, so chmod only reaches folders inside this tree and never a target
      // outside it.
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) ::chmod(it->path().c_str(), 0700);
    }
    ::chmod(path_.c_str(), 0700);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // The name is joined with "/" and not checked, so a name such as "a/b" reaches a deeper level.
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

  // Names in the folder, without "." and "..": shows stray temporary files.
  std::set<std::string> entries(std::string_view sub = {}) const {
    std::set<std::string> names;
    const std::string folder = sub.empty() ? path_ : *this / sub;
    // A folder that cannot be opened, a missing one for example, gives an empty set rather than an
    // error.
    if (DIR* dir = ::opendir(folder.c_str())) {
      while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.insert(name);
      }
      ::closedir(dir);
    }
    return names;
  }

 private:
  std::string path_;
};

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void Spit(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The stream state is checked after the write, so both a failed open and a failed write throw.
  if (!out) throw std::runtime_error("cannot write " + path);
}

inline struct stat StatOf(const std::string& path) {
  struct stat status {};
  // lstat describes a symbolic link itself, not the file it points to.
  if (::lstat(path.c_str(), &status) != 0) throw std::runtime_error("cannot stat " + path);
  return status;
}

}  // namespace platform::testing

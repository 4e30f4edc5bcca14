/*
 * Provides a per-test scratch folder and whole-file byte helpers. A ScratchFolder makes a unique
 * folder under the system temporary folder when constructed and removes it with its contents when
 * destroyed; copying is deleted, so exactly one object removes it. File builds paths inside the
 * folder, and Listing reports its entries. WriteBytes and ReadBytes use binary mode so CRLF line
 * ends pass through unchanged.
 */
#pragma once
// A fresh folder per test, removed with everything in it afterwards.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <stdlib.h>

namespace app_test {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ferrowick-app-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is a mutable string
    // passed through data().
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchFolder() {
    // Removal errors go into this code instead of throwing from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }

  // Every name in the folder, sorted.
  std::string Listing() const {
    std::set<std::string> sorted;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      sorted.insert(entry.path().filename().string());
    }
    std::string names;
    // Each name is followed by ";", so two files a and b give "a;b;", and an empty folder gives
    // "".
    for (const auto& name : sorted) names += name + ";";
    return names;
  }

 private:
  std::filesystem::path path_;
};

inline void WriteBytes(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace app_test

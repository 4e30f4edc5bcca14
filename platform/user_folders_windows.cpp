#include <windows.h>

#include <shlobj.h>

#include <string>

#include "platform/process.h"
#include "platform/user_folders.h"
#include "platform/wide_text_windows.h"

namespace platform {

std::string RoamingAppDataFolder() {
  wchar_t wide[MAX_PATH];
  if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, wide))) return {};
  return wide_text::Utf8Path(wide);
}

bool FolderTakesNewFiles(const std::string& folder) {
  // Creating a file is the only answer that holds for every reason a folder
  // may refuse one: its ACL, a read-only medium, a share's rules. The file
  // goes when its handle closes, even if the process dies first.
  const std::string stem = folder + "ferrowick-config-" + std::to_string(::GetCurrentProcessId()) + "-";
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string probe = stem + std::to_string(attempt) + ".tmp";
    const auto path = wide_text::WidePath(probe);
    if (!path) return false;
    const HANDLE file =
        ::CreateFileW(path->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      ::CloseHandle(file);
      return true;
    }
    if (::GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  return false;
}

void CreateFolders(const std::string& folder) {
  const auto path = wide_text::WidePath(folder);
  if (!path) return;
  if (::CreateDirectoryW(path->c_str(), nullptr) || ::GetLastError() != ERROR_PATH_NOT_FOUND) return;
  // The folder above is missing too: that one first, then this one again. New
  // folders take the ACL of the one above, in the user's profile the user's own.
  const std::size_t nameLength = FileNameOf(folder).size();
  if (nameLength == 0 || nameLength == folder.size()) return;
  std::string above = folder.substr(0, folder.size() - nameLength - 1);
  if (folder[above.size()] == ':') above += ':';
  CreateFolders(above);
  ::CreateDirectoryW(path->c_str(), nullptr);
}

}  // namespace platform

#include "app/windows/editor_state_location.h"

#include "platform/process.h"
#include "platform/user_folders.h"

namespace app {

EditorStateLocation WindowsEditorStateLocation(const std::string& executablePath) {
  const std::string beside = platform::EditorStateFileName(executablePath);
  const std::string folder = beside.substr(0, beside.size() - platform::FileNameOf(beside).size());
  const std::string appData = platform::RoamingAppDataFolder();
  // Without a usable per-user folder the copy's own folder is the only place;
  // saving there then reports why it cannot.
  if (appData.empty() || platform::FolderTakesNewFiles(folder)) return {beside, nullptr};
  const std::string stateFolder = appData + "\\ferrowick-config";
  return {stateFolder + "\\ferrowick-config.ini",
          [stateFolder](const std::string&) { platform::CreateFolders(stateFolder); }};
}

}  // namespace app

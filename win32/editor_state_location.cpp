#include "win32/editor_state_location.h"

#include "form/application_names.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/user_folders.h"

namespace win32 {
namespace {

// Anything of that name but a folder counts: one that cannot even be looked
// at is still the user's, and reading it then shows why.
bool ExistsBeside(const std::string& stateFile) {
  try {
    return platform::IsExistingFile(stateFile);
  } catch (const platform::EFOpenError&) {
    return true;
  }
}

}  // namespace

app::EditorStateLocation WindowsEditorStateLocation(const std::string& executablePath) {
  const std::string beside = form::EditorStateFileName(executablePath);
  const std::string folder = beside.substr(0, beside.size() - platform::FileNameOf(beside).size());
  const std::string appData = platform::RoamingAppDataFolder();
  // A state file beside the copy is the one the user (or an administrator)
  // put there: it is read, and its errors shown, however its folder stands.
  // Without a usable per-user folder the copy's own folder is the only place;
  // saving there then reports why it cannot.
  if (appData.empty() || ExistsBeside(beside) || platform::FolderTakesNewFiles(folder)) return {beside, nullptr};
  const std::string stateFolder = appData + "\\" + std::string(form::kStateFolderName);
  return {stateFolder + "\\" + std::string(form::kStateFileName),
          [stateFolder](const std::string&) { platform::CreateFolders(stateFolder); }};
}

}  // namespace win32

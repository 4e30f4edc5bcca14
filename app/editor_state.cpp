/*
 * Finds, loads and saves the editor state file. The path depends on the chosen location. Loading
 * moves the window and restores the remembered configuration file. Saving writes both back, first
 * creating the file's folder when the state lives in the configuration home.
 */
#include "app/editor_state.h"

#include <cstdlib>

#include "app/editor_state_file.h"
#include "platform/process.h"
#include "platform/user_folders.h"
#include "ui/main.h"

namespace app {

std::string EditorStateFile(StateLocation location) {
  if (location == StateLocation::ConfigHome) {
    return platform::ConfigHomeStateFileName(
        platform::ConfigHome(std::getenv("XDG_CONFIG_HOME"), platform::HomeFolder()));
  }
  return platform::EditorStateFileName(platform::ExecutablePath());
}

void LoadEditorState(TMainForm& form, const std::string& stateFile) {
  const EditorState state = ReadEditorState(stateFile);
  // Exactly where it was left: no centring, nothing pulls it back on screen.
  form.move(state.left, state.top);
  form.OpenDialog.FileName = state.fileName;
}

void SaveEditorState(const TMainForm& form, const std::string& stateFile, StateLocation location) {
  if (location == StateLocation::ConfigHome) {
    // The folder is everything before the last slash; a path with no slash, or whose only slash is
    // the leading one, creates nothing.
    const auto slash = stateFile.rfind('/');
    if (slash != std::string::npos && slash > 0) platform::CreateFolders(stateFile.substr(0, slash));
  }
  WriteEditorState(stateFile, {form.x(), form.y(), form.OpenDialog.FileName});
}

}  // namespace app

/*
 * Bridges the Qt main form to the shared start-up code. Loading and saving wrap the form in a
 * QtEditorWindow for the call, and command-line mode saves the player name through the form's
 * name-only save.
 */
#include "app/qt/editor_window.h"

#include "app/core/command_line.h"

namespace app {

void LoadEditorState(TMainForm& form, const std::string& stateFile) {
  QtEditorWindow window(form);
  LoadEditorState(window, stateFile);
}

void SaveEditorState(TMainForm& form, const std::string& stateFile, StateLocation location) {
  QtEditorWindow window(form);
  // Location supplies the folder creation the chosen location needs before the generic save
  // writes.
  SaveEditorState(window, Location(stateFile, location));
}

void ProcessCommandLine(TMainForm& form, const std::vector<std::string>& arguments,
                        const std::function<void()>& requestTermination) {
  RunCommandLineMode(
      form.OpenDialog.FileName, arguments,
      [&form](const std::string& fileName, const std::string& name) {
        form.SaveConfigFile(fileName, config::SaveMode::NameOnly, name);
      },
      requestTermination);
}

}  // namespace app

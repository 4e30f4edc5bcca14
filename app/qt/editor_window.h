#pragma once
// The Qt main window as the start-up sequence sees it.

#include <functional>
#include <string>
#include <vector>

#include "app/core/startup_sequence.h"
#include "app/linux/editor_state_location.h"
#include "ui/main.h"

namespace app {

class QtEditorWindow final : public EditorWindow {
 public:
  explicit QtEditorWindow(TMainForm& form) : form_(form) {}

  void MoveTo(std::int32_t left, std::int32_t top) override { form_.move(left, top); }
  std::int32_t Left() const override { return form_.x(); }
  std::int32_t Top() const override { return form_.y(); }
  std::string& ConfigFileName() override { return form_.OpenDialog.FileName; }
  void SavePlayerName(const std::string& fileName, const std::string& playerName) override {
    form_.SaveConfigFile(fileName, config::SaveMode::NameOnly, playerName);
  }

 private:
  TMainForm& form_;
};

// The shared steps on the Qt window.

// Moves the window to the remembered position (100, 100 when missing or not a
// whole number) and restores OpenDialog.FileName. A missing file is no error;
// an unreadable one throws platform::EFOpenError.
void LoadEditorState(TMainForm& form, const std::string& stateFile);

// Rewrites the file whole, in the plain form: the window's current position and
// OpenDialog.FileName, nothing else. Throws platform::EFOpenError,
// EFCreateError or EWriteError and then leaves the old file as it was. In the
// user's configuration folder the file's folder is created first when missing;
// beside the executable no folder is ever created.
void SaveEditorState(TMainForm& form, const std::string& stateFile,
                     StateLocation location = kStateLocation);

// With an argument and a remembered configuration file: the name-only save of
// the first argument, then requestTermination(). Otherwise nothing. Throws
// EInvalidPlayerName before writing anything when the name holds CR, LF or NUL,
// and the file errors of the save.
void ProcessCommandLine(TMainForm& form, const std::vector<std::string>& arguments,
                        const std::function<void()>& requestTermination);

}  // namespace app

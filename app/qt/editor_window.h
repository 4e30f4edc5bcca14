/*
 * Adapts TMainForm to EditorWindow. Position reads and moves go straight to the form, the
 * configuration file name is handed out by reference so callers change it in place, and the player
 * name is saved name-only.
 */
#pragma once
// The Qt main window as the start-up sequence sees it.

#include <string>

#include "app/core/startup_sequence.h"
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
  // A reference, so the adapter must not outlive the form it wraps.
  TMainForm& form_;
};

}  // namespace app

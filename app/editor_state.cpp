#include "app/editor_state.h"

#include <cstdlib>

#include "config/ini_document.h"
#include "config/typed_values.h"
#include "platform/process.h"
#include "platform/user_folders.h"
#include "ui/main.h"

namespace app {
namespace {

constexpr std::string_view kWindowSection = "MainForm";
constexpr std::string_view kSettingsSection = "Settings";
constexpr std::int32_t kDefaultPosition = 100;

}  // namespace

std::string EditorStateFile(StateLocation location) {
  if (location == StateLocation::ConfigHome) {
    return platform::ConfigHomeStateFileName(
        platform::ConfigHome(std::getenv("XDG_CONFIG_HOME"), platform::HomeFolder()));
  }
  return platform::EditorStateFileName(platform::ExecutablePath());
}

void LoadEditorState(TMainForm& form, const std::string& stateFile) {
  const auto doc = config::IniDocument::Open(stateFile);
  // Exactly where it was left: no centring, nothing pulls it back on screen.
  const auto left = config::ReadWholeNumber(doc, kWindowSection, "Left", kDefaultPosition);
  const auto top = config::ReadWholeNumber(doc, kWindowSection, "Top", kDefaultPosition);
  form.move(left, top);
  form.OpenDialog.FileName = doc.ReadString(kSettingsSection, "Filename", "");
}

void SaveEditorState(const TMainForm& form, const std::string& stateFile, StateLocation location) {
  if (location == StateLocation::ConfigHome) {
    const auto slash = stateFile.rfind('/');
    if (slash != std::string::npos && slash > 0) platform::CreateFolders(stateFile.substr(0, slash));
  }
  // Opening first makes an unreadable file fail before anything is replaced.
  auto doc = config::IniDocument::Open(stateFile);
  doc.Clear();
  config::WriteWholeNumber(doc, kWindowSection, "Left", form.x());
  config::WriteWholeNumber(doc, kWindowSection, "Top", form.y());
  doc.WriteString(kSettingsSection, "Filename", form.OpenDialog.FileName);
  doc.SavePlain();
}

}  // namespace app

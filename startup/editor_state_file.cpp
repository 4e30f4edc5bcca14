/*
 * Maps EditorState to and from an INI file. The window position goes under one section and the
 * configuration path under another. The path is converted between its stored form and the
 * file-system form on each side.
 */
#include "startup/editor_state_file.h"

#include "config/ini_document.h"
#include "config/typed_values.h"
#include "platform/file_names.h"

namespace app {
namespace {

constexpr std::string_view kWindowSection = "MainForm";
constexpr std::string_view kSettingsSection = "Settings";
// Equals EditorState's member defaults, so a missing key reads the same as a fresh state.
constexpr std::int32_t kDefaultPosition = 100;

}  // namespace

EditorState ReadEditorState(const std::string& stateFile) {
  const auto doc = config::IniDocument::Open(stateFile);
  EditorState state;
  state.left = config::ReadWholeNumber(doc, kWindowSection, "Left", kDefaultPosition);
  state.top = config::ReadWholeNumber(doc, kWindowSection, "Top", kDefaultPosition);
  state.fileName = platform::FileNameFromStore(doc.ReadString(kSettingsSection, "Filename", ""));
  return state;
}

void WriteEditorState(const std::string& stateFile, const EditorState& state) {
  auto doc = config::IniDocument::Open(stateFile);
  // Emptied first so that keys other than these three do not survive the save.
  doc.Clear();
  config::WriteWholeNumber(doc, kWindowSection, "Left", state.left);
  config::WriteWholeNumber(doc, kWindowSection, "Top", state.top);
  doc.WriteString(kSettingsSection, "Filename", platform::StoredFileName(state.fileName));
  doc.SavePlain();
}

}  // namespace app

#include "linux/editor_state_location.h"

#include <cstdlib>

#include "form/application_names.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/user_folders.h"

namespace app {
namespace {

std::optional<std::string> ConfigHomeStateFile() {
  const char* xdgConfigHome = std::getenv("XDG_CONFIG_HOME");
  const std::string home = platform::HomeFolder();
  const std::string configHome = platform::ConfigHome(xdgConfigHome, home);
  // Without a home folder the rule would give "/.config", a folder of the whole system.
  if (home.empty() && configHome == "/.config") return std::nullopt;
  return form::ConfigHomeStateFileName(configHome);
}

// Anything of that name but a folder counts: one that cannot even be looked
// at is still the user's, and reading it then shows why.
bool ExistsBeside(const std::string& stateFile) {
  try {
    return platform::IsExistingFile(stateFile);
  } catch (const platform::EFOpenError&) {
    return true;
  }
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.size() - platform::FileNameOf(path).size()); }

}  // namespace

std::optional<std::string> EditorStateFile(StateLocation location) {
  return EditorStateFile(location, platform::ExecutablePath());
}

std::optional<std::string> EditorStateFile(StateLocation location, const std::string& executablePath) {
  if (location == StateLocation::ConfigHome) return ConfigHomeStateFile();
  const std::string beside = form::EditorStateFileName(executablePath);
  if (location == StateLocation::BesideExecutable) return beside;
  // A state file beside the copy is the one the user put there: it is read,
  // and its errors shown, however its folder stands. Without a per-user place
  // the copy's own folder is the only one; saving there then reports why not.
  if (ExistsBeside(beside) || platform::FolderTakesNewFiles(FolderOf(beside))) return beside;
  if (auto perUser = ConfigHomeStateFile()) return perUser;
  return beside;
}

EditorStateLocation Location(const std::string& stateFile, StateLocation location) {
  EditorStateLocation result{stateFile, nullptr};
  const bool perUser =
      location == StateLocation::ConfigHome || (location == StateLocation::BesideExecutableElseConfigHome &&
                                                stateFile != form::EditorStateFileName(platform::ExecutablePath()));
  if (perUser) {
    result.createFolder = [](const std::string& path) {
      const auto slash = path.rfind('/');
      if (slash != std::string::npos && slash > 0) platform::CreateFolders(path.substr(0, slash));
    };
  }
  return result;
}

}  // namespace app

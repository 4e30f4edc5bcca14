#include "linux/editor_state_location.h"

#include <cstdlib>

#include "form/application_names.h"
#include "platform/process.h"
#include "platform/user_folders.h"

namespace app {

std::optional<std::string> EditorStateFile(StateLocation location) {
  if (location == StateLocation::ConfigHome) {
    const char* xdgConfigHome = std::getenv("XDG_CONFIG_HOME");
    const std::string home = platform::HomeFolder();
    const std::string configHome = platform::ConfigHome(xdgConfigHome, home);
    // Without a home folder the rule would give "/.config", a folder of the whole system.
    if (home.empty() && configHome == "/.config") return std::nullopt;
    return form::ConfigHomeStateFileName(configHome);
  }
  return form::EditorStateFileName(platform::ExecutablePath());
}

EditorStateLocation Location(const std::string& stateFile, StateLocation location) {
  EditorStateLocation result{stateFile, nullptr};
  if (location == StateLocation::ConfigHome) {
    result.createFolder = [](const std::string& path) {
      const auto slash = path.rfind('/');
      if (slash != std::string::npos && slash > 0) platform::CreateFolders(path.substr(0, slash));
    };
  }
  return result;
}

}  // namespace app

/*
 * Gives the Linux build its state file path and wraps that path for the start-up sequence. In the
 * configuration home the result carries a callback that creates the file's folder; beside the
 * executable it carries none.
 */
#include "app/linux/editor_state_location.h"

#include <cstdlib>

#include "platform/process.h"
#include "platform/user_folders.h"

namespace app {

std::string EditorStateFile(StateLocation location) {
  if (location == StateLocation::ConfigHome) {
    return platform::ConfigHomeStateFileName(
        platform::ConfigHome(std::getenv("XDG_CONFIG_HOME"), platform::HomeFolder()));
  }
  return platform::EditorStateFileName(platform::ExecutablePath());
}

EditorStateLocation Location(const std::string& stateFile, StateLocation location) {
  EditorStateLocation result{stateFile, nullptr};
  if (location == StateLocation::ConfigHome) {
    result.createFolder = [](const std::string& path) {
      const auto slash = path.rfind('/');
      // slash > 0 skips a file lying directly under "/".
      if (slash != std::string::npos && slash > 0) platform::CreateFolders(path.substr(0, slash));
    };
  }
  return result;
}

}  // namespace app

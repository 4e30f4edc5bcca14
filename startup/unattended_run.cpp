#include "startup/unattended_run.h"

namespace app {

std::optional<std::string> WhyNobodyCouldEndTheRun(const std::optional<std::string>& unseenPlatform,
                                                   const std::string& configFileName, bool terminationPending) {
  if (!unseenPlatform || terminationPending) return std::nullopt;
  const std::string& platform = *unseenPlatform;
  // Command-line mode ends by itself whenever it can write the name, so what
  // is missing is either the remembered file or the name.
  if (configFileName.empty()) {
    return "no configuration file is remembered and nobody can choose one on the " + platform +
           " platform; nothing was written";
  }
  return "no player name was given and nobody can use the window on the " + platform + " platform; nothing was written";
}

}  // namespace app

#pragma once
// A run on a platform no user can see (Qt's offscreen and minimal platforms,
// or no display at all): nobody could close the window, so a run loop that
// nothing has asked to end would wait forever. Such a run ends at once
// instead, with one line saying why.

#include <optional>
#include <string>

namespace app {

// Called once the window has been shown; unseenPlatform names the platform
// it was shown on when nobody can see it there (View::UnseenPlatform). The
// line to print when the run has to end without its loop (exit code 1,
// nothing written); nullopt when someone can see the window or termination
// is already on its way. configFileName: OpenDialog.FileName.
std::optional<std::string> WhyNobodyCouldEndTheRun(const std::optional<std::string>& unseenPlatform,
                                                   const std::string& configFileName, bool terminationPending);

}  // namespace app

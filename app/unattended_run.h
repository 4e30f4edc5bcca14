#pragma once
// A run on a platform no user can see (Qt's offscreen and minimal platforms):
// nobody could close the window, so a run loop that nothing has asked to end
// would wait forever. Such a run ends at once instead, with one line saying why.

#include <optional>
#include <string>

class TMainForm;

namespace app {

// Called once the window has been shown. The line to print when the run has to
// end without its loop (exit code 1, nothing written); nullopt when the loop may
// run: someone can see the window, or termination is already on its way.
std::optional<std::string> WhyNobodyCouldEndTheRun(const TMainForm& form, bool terminationPending);

}  // namespace app

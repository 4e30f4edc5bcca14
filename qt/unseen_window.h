#pragma once
// The unattended-run check (startup/unattended_run.h) for the Qt window.

#include <optional>
#include <string>

class TMainForm;

namespace app {

// Called once the window has been shown. The line to print when the run has to
// end without its loop (exit code 1, nothing written); nullopt when the loop may
// run: someone can see the window, or termination is already on its way.
std::optional<std::string> WhyNobodyCouldEndTheRun(const TMainForm& form, bool terminationPending);

}  // namespace app

/*
 * Adapts the form to the shared check; a form that reports no unseen platform always lets the loop
 * run.
 */
#include "app/qt/unattended_run.h"

#include "app/core/unattended_run.h"
#include "ui/main.h"

namespace app {

std::optional<std::string> WhyNobodyCouldEndTheRun(const TMainForm& form, bool terminationPending) {
  const auto unseen = form.UnseenPlatform();
  if (!unseen) return std::nullopt;
  return WhyNobodyCouldEndTheRun(*unseen, form.OpenDialog.FileName, terminationPending);
}

}  // namespace app

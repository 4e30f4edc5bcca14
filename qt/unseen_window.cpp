/*
 * Hands the Qt form to the shared unattended-run check, which is consulted only when the form
 * reports an unseen platform.
 */
#include "qt/unseen_window.h"

#include "startup/unattended_run.h"
#include "qt/main_window.h"

namespace app {

std::optional<std::string> WhyNobodyCouldEndTheRun(const TMainForm& form, bool terminationPending) {
  const auto unseen = form.UnseenPlatform();
  if (!unseen) return std::nullopt;
  return WhyNobodyCouldEndTheRun(*unseen, form.OpenDialog.FileName, terminationPending);
}

}  // namespace app

#include "app/qt/unattended_run.h"

#include <QGuiApplication>

#include "app/core/unattended_run.h"
#include "ui/dialogs.h"
#include "ui/main.h"

namespace app {

std::optional<std::string> WhyNobodyCouldEndTheRun(const TMainForm& form, bool terminationPending) {
  if (!ui::NoUserCanSee()) return std::nullopt;
  return WhyNobodyCouldEndTheRun(QGuiApplication::platformName().toStdString(), form.OpenDialog.FileName,
                                 terminationPending);
}

}  // namespace app

#include "app/unattended_run.h"

#include <QGuiApplication>

#include "ui/dialogs.h"
#include "ui/main.h"

namespace app {

std::optional<std::string> WhyNobodyCouldEndTheRun(const TMainForm& form, bool terminationPending) {
  if (terminationPending || !ui::NoUserCanSee()) return std::nullopt;
  const std::string platform = QGuiApplication::platformName().toStdString();
  // Command-line mode ends by itself whenever it can write the name, so what
  // is missing is either the remembered file or the name.
  if (form.OpenDialog.FileName.empty()) {
    return "no configuration file is remembered and nobody can choose one on the " + platform +
           " platform; nothing was written";
  }
  return "no player name was given and nobody can use the window on the " + platform +
         " platform; nothing was written";
}

}  // namespace app

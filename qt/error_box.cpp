/*
 * Builds the program-level error box from the shared title and the given UTF-8 text, and shows it
 * modally except on Qt's offscreen or minimal platform.
 */
#include "qt/error_box.h"

#include <QMessageBox>
#include <QString>

#include "startup/error_box_text.h"
#include "qt/dialogs.h"

namespace qt {

std::unique_ptr<QMessageBox> MakeErrorBox(const std::string& text) {
  auto box = std::make_unique<QMessageBox>(
      QMessageBox::Critical,
      QString::fromUtf8(app::kErrorBoxTitle.data(), static_cast<qsizetype>(app::kErrorBoxTitle.size())),
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok, nullptr);
  // It has no owner window, so it blocks the whole program.
  box->setWindowModality(Qt::ApplicationModal);
  return box;
}

void ShowErrorBox(const std::string& text) {
  if (qt::UnseenPlatform()) return;
  MakeErrorBox(text)->exec();
}

}  // namespace qt

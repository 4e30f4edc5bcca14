#include "qt/dialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "design/window.h"
#include "form/layout.h"
#include "qt/application.h"
#include "qt/controls.h"
#include "qt/main_window.h"
#include "qt/wine_places.h"

namespace qt {
namespace {

// The screen of the active window, else the one the main window stands on
// (also while it is still hidden), else the primary one.
QScreen* ActiveScreen() {
  if (const QWidget* active = QApplication::activeWindow()) return active->screen();
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    if (dynamic_cast<const TMainForm*>(window) == nullptr) continue;
    if (QScreen* screen = QGuiApplication::screenAt(window->frameGeometry().center())) return screen;
    return window->screen();
  }
  return QGuiApplication::primaryScreen();
}

// In the free area of the screen of the active window.
void PlaceOnActiveScreen(QWidget& dialog) {
  const QScreen* screen = ActiveScreen();
  if (screen == nullptr) return;
  const QRect free = screen->availableGeometry();
  const form::Point origin =
      form::OpenDialogOrigin({free.x(), free.y(), free.width(), free.height()}, dialog.width(), dialog.height());
  dialog.move(origin.x, origin.y);
}

// A message box at form::MessageDialogOrigin. Its size is settled only in its
// show event, so it moves itself there, before the window system maps it.
class CentredMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect whole = screen->geometry();
    const QRect frame = frameGeometry();
    const form::Point origin =
        form::MessageDialogOrigin({whole.x(), whole.y(), whole.width(), whole.height()}, frame.width(), frame.height());
    move(origin.x, origin.y);
  }
};

}  // namespace

std::optional<std::string> UnseenPlatform() {
  const QString platform = QGuiApplication::platformName();
  if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) return std::nullopt;
  return platform.toStdString();
}

std::optional<std::string> ExecuteOpenDialog(const std::string& fileName) {
  // Owned by no window, so that exec makes it modal to the whole application,
  // like the file dialog of the system it stands in for. Qt's own widget
  // dialog behaves the same on every X server, with or without a desktop's portal.
  KeepFileDialogSettingsOwn();
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // Qt takes the pattern from the parentheses of the filter's name.
  dialog.setNameFilter(Utf8(design::kOpenFilterName));
  dialog.setDefaultSuffix(Utf8(design::kOpenDefaultExtension));
  dialog.setSizeGripEnabled(true);
  AddWinePrefixPlaces(dialog);
  if (!fileName.empty()) {
    const QFileInfo current(QFile::decodeName(QByteArray::fromStdString(fileName)));
    if (current.absoluteDir().exists()) dialog.setDirectory(current.absoluteDir());
    dialog.selectFile(current.fileName());
  }
  PlaceOnActiveScreen(dialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return QFile::encodeName(QFileInfo(files.first()).absoluteFilePath()).toStdString();
}

void ShowMessage(const QString& title, const QString& text) {
  // Owned by no window: modal to the whole application.
  CentredMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
  box.setFont(SystemDialogFont());
  QAbstractButton* ok = box.button(QMessageBox::Ok);
  ok->setText(Utf8(design::kMessageButton));
  box.setDefaultButton(qobject_cast<QPushButton*>(ok));
  box.setEscapeButton(ok);
  box.exec();
}

}  // namespace qt

#include "ui/dialogs.h"

#include <cstdio>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "design/window.h"
#include "form/rules.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/wine_places.h"

namespace ui {
namespace {

// The screen of the active window, else the one the main window stands on
// (also while it is still hidden), else the primary one.
QScreen* ActiveScreen() {
  if (const QWidget* active = QApplication::activeWindow()) return active->screen();
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() != QLatin1String("MainForm")) continue;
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
  const form::Point origin = form::OpenDialogOrigin({free.x(), free.y(), free.width(), free.height()},
                                                    dialog.width(), dialog.height());
  dialog.move(origin.x, origin.y);
}

void PrintLine(const std::string& line) { std::fputs(line.c_str(), stderr); }

// A message box centred on the screen. Its size is settled only in its show
// event, so it moves itself there, before the window system maps it.
class CentredMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    const QScreen* screen = ActiveScreen();
    if (screen == nullptr) return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
};

}  // namespace

bool NoUserCanSee() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

std::optional<std::string> ExecuteOpenDialog(const std::string& fileName) {
  if (!NoUserCanSee()) return ShowOpenDialog(fileName);
  PrintLine(form::UnattendedOpenDialogLine(Application::Instance().Title().toStdString(),
                                           QGuiApplication::platformName().toStdString()));
  return std::nullopt;
}

void ShowMessage(const QString& title, const QString& text) {
  if (!NoUserCanSee()) {
    CreateMessageBox(title, text)->exec();
    return;
  }
  PrintLine(form::UnattendedMessageLine(title.toStdString(), text.toStdString()));
}

std::unique_ptr<QFileDialog> CreateOpenDialog(const std::string& fileName) {
  // Owned by no window: modal to the whole application, like the file dialog
  // of the system it stands in for. Qt's own widget dialog behaves the same on
  // every X server, with or without a desktop's portal.
  KeepFileDialogSettingsOwn();
  auto dialog = std::make_unique<QFileDialog>();
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setWindowModality(Qt::ApplicationModal);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  // Qt takes the pattern from the parentheses of the filter's name.
  dialog->setNameFilter(Utf8(design::kOpenFilterName));
  dialog->setDefaultSuffix(Utf8(design::kOpenDefaultExtension));
  dialog->setSizeGripEnabled(true);
  AddWinePrefixPlaces(*dialog);
  if (!fileName.empty()) {
    const QFileInfo current(QFile::decodeName(QByteArray::fromStdString(fileName)));
    if (current.absoluteDir().exists()) dialog->setDirectory(current.absoluteDir());
    dialog->selectFile(current.fileName());
  }
  return dialog;
}

std::optional<std::string> ShowOpenDialog(const std::string& fileName) {
  const auto dialog = CreateOpenDialog(fileName);
  PlaceOnActiveScreen(*dialog);
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog->selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return QFile::encodeName(QFileInfo(files.first()).absoluteFilePath()).toStdString();
}

std::unique_ptr<QMessageBox> CreateMessageBox(const QString& title, const QString& text) {
  auto box = std::make_unique<CentredMessageBox>(QMessageBox::Critical, title, text, QMessageBox::Ok);
  box->setWindowModality(Qt::ApplicationModal);
  QAbstractButton* ok = box->button(QMessageBox::Ok);
  ok->setText(Utf8(design::kMessageButton));
  box->setDefaultButton(qobject_cast<QPushButton*>(ok));
  box->setEscapeButton(ok);
  return box;
}

}  // namespace ui

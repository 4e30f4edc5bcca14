#include "qt/application.h"

#include <QApplication>
#include <QFont>

#include <optional>

#include "design/font_stand_ins.h"
#include "design/window.h"
#include "platform/font_faces.h"
#include "qt/controls.h"
#include "qt/window_style.h"

namespace qt {
namespace {

QFont& DesktopFont() {
  static QFont font;
  return font;
}

}  // namespace

void ConfigureApplication() {
  DesktopFont() = QApplication::font();
  QApplication::setStyle(new WindowStyle);
  const QString windowFont = Utf8(design::kWindow.fontName);
  // fontconfig knows no alias for the design font: without one of ours every
  // caption would be set in whatever face it offers first.
  const auto chosen = platform::FirstInstalledFace(design::kWindowFontStandIns);
  if (chosen) {
    QStringList names;  // every name of the face: Qt knows it by the locale's one
    for (const std::string& name : chosen->names) names.append(QString::fromStdString(name));
    QFont::insertSubstitutions(windowFont, names);
  }
  QFont font(windowFont);
  // Asked for by the design name, which it does not have, Qt would first have
  // fontconfig sort every installed font as fallbacks for that name, once for
  // each font engine; asked for by a name of its own, the face is found at once.
  if (chosen) font.setFamilies({QString::fromStdString(chosen->name)});
  font.setPixelSize(design::kWindow.fontHeight);
  QApplication::setFont(font);
}

QFont SystemDialogFont() { return DesktopFont(); }

Application& Application::Instance() {
  static Application application;
  return application;
}

Application::Application() = default;

void Application::Terminate() {
  terminateRequested_ = true;
  QueueQuit();
}

void Application::QueueQuit() {
  if (quitQueued_) return;
  quitQueued_ = true;
  QMetaObject::invokeMethod(
      qApp,
      [this] {
        quitQueued_ = false;
        // Taken by a nested loop before the run loop started (a modal box in
        // the show handler): quit() would do nothing there, so Run asks again.
        if (running_) QCoreApplication::quit();
      },
      Qt::QueuedConnection);
}

int Application::Run() {
  running_ = true;
  if (terminateRequested_) QueueQuit();
  const int code = QApplication::exec();
  running_ = false;
  terminateRequested_ = false;
  return code;
}

}  // namespace qt

#include "qt/application_setup.h"

#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QPainter>
#include <QTranslator>

#include <memory>
#include <optional>

#include "qt/application.h"

namespace qt {
namespace {

// An icon whose image files are read only when something asks for pixels:
// X11 takes every size when the window is shown, while the offscreen
// platform and Wayland never ask. Until then it offers the sizes it was given,
// and once read it answers as Qt's own icon of the same files does.
class DeferredIconEngine final : public QIconEngine {
 public:
  void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    files_.append({fileName, size, mode, state});
    loaded_.reset();
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    QList<QSize> sizes;
    for (const File& file : files_) {
      if (file.mode == mode && file.state == state) sizes.append(file.size);
    }
    return sizes;
  }
  bool isNull() override { return files_.isEmpty(); }
  // A device pixel ratio of 1 hands the size through unchanged: it already
  // counts device pixels here.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Loaded().pixmap(size, 1.0, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return pixmap(size, mode, state).size();
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
    painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
  }
  QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

 private:
  struct File {
    QString name;
    QSize size;
    QIcon::Mode mode;
    QIcon::State state;
  };

  const QIcon& Loaded() {
    if (!loaded_) {
      loaded_.emplace();
      for (const File& file : files_) loaded_->addFile(file.name, file.size, file.mode, file.state);
    }
    return *loaded_;
  }

  QList<File> files_;
  std::optional<QIcon> loaded_;
};

}  // namespace

void SetUpQtApplication() {
  // The window's class and its icon match the desktop entry, so desktops
  // group the window under the entry and show the same icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.ferrowick.configeditor"));
  // Files go to the engine itself: QIcon would trade an engine that has none
  // yet for its own, which reads each file as it is added.
  auto* icon = new DeferredIconEngine;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon->addFile(QStringLiteral(":/icons/ferrowick-config-%1.png").arg(size), QSize(size, size), QIcon::Normal,
                  QIcon::Off);
  }
  QApplication::setWindowIcon(QIcon(icon));
  LoadQtTranslations(QLocale::system());
  qt::ConfigureApplication();
}

bool LoadQtTranslations(const QLocale& locale) {
  static QTranslator* loaded = nullptr;
  if (loaded != nullptr) {
    QCoreApplication::removeTranslator(loaded);
    delete loaded;
    loaded = nullptr;
  }
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return false;
  }
  loaded = translator.release();
  QCoreApplication::installTranslator(loaded);
  return true;
}

}  // namespace qt

#include "ui/wine_places.h"

#include <cstdlib>

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListView>

#include "platform/user_folders.h"

namespace ui {
namespace {

// A short name for the prefix that holds driveC, the whole path being the
// place's tool tip: "Wine" (~/.wine), "Steam 1234" (a Proton prefix), "Lutris
// game", "Bottles name", else "Wine name".
QString PlaceLabel(const QString& driveC) {
  const QFileInfo prefix(QDir::cleanPath(driveC + QStringLiteral("/..")));
  const QStringList parts = prefix.absoluteFilePath().split(QLatin1Char('/'), Qt::SkipEmptyParts);
  const qsizetype n = parts.size();
  if (n >= 3 && parts[n - 1] == QLatin1String("pfx") && parts[n - 3] == QLatin1String("compatdata")) {
    return QStringLiteral("Steam ") + parts[n - 2];
  }
  if (prefix.absoluteFilePath() == QDir::homePath() + QStringLiteral("/.wine")) return QStringLiteral("Wine");
  if (n >= 2 && parts[n - 2] == QLatin1String("bottles")) return QStringLiteral("Bottles ") + parts[n - 1];
  if (prefix.absolutePath() == QDir::homePath() + QStringLiteral("/Games")) {
    return QStringLiteral("Lutris ") + parts[n - 1];
  }
  return QStringLiteral("Wine ") + prefix.fileName();
}

}  // namespace

QList<QUrl> WinePrefixPlaces() {
  QList<QUrl> places;
  for (const std::string& folder : platform::WinePrefixDriveFolders(platform::HomeFolder(), std::getenv("WINEPREFIX"))) {
    places.append(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(folder))));
  }
  return places;
}

void AddWinePrefixPlaces(QFileDialog& dialog) {
  const QList<QUrl> wine = WinePrefixPlaces();
  if (wine.isEmpty()) return;
  QList<QUrl> places = dialog.sidebarUrls();
  for (const QUrl& url : wine) {
    if (!places.contains(url)) places.append(url);
  }
  dialog.setSidebarUrls(places);
  // Qt's sidebar names every place by its folder name, all of these "drive_c",
  // and names them so again whenever its file system model reports a change.
  // It also disables a place its file system model cannot see, which is every
  // place below a hidden folder once the dialog lists that folder's parent
  // (the home folder). Its entries are plain model rows: put the labels back
  // and keep the places that exist enabled, each time.
  constexpr int kEnabledRole = Qt::UserRole + 2;
  auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
  QAbstractItemModel* model = sidebar != nullptr ? sidebar->model() : nullptr;
  if (model == nullptr) return;
  const auto label = [model, wine, kEnabledRole] {
    for (int row = 0; row < model->rowCount(); ++row) {
      const QModelIndex index = model->index(row, 0);
      const QUrl url = index.data(Qt::UserRole + 1).toUrl();
      if (!wine.contains(url)) continue;
      const QString text = PlaceLabel(url.toLocalFile());
      if (index.data(Qt::DisplayRole).toString() != text) model->setData(index, text, Qt::DisplayRole);
      if (!index.data(kEnabledRole).toBool() && QFileInfo(url.toLocalFile()).isDir()) {
        model->setData(index, true, kEnabledRole);
      }
      if (index.data(Qt::ToolTipRole).toString() != url.toLocalFile()) {
        model->setData(index, url.toLocalFile(), Qt::ToolTipRole);
      }
    }
  };
  label();
  QObject::connect(model, &QAbstractItemModel::dataChanged, &dialog, label);
}

}  // namespace ui

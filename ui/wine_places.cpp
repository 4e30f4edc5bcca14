#include "ui/wine_places.h"

#include <cstdlib>

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListView>

#include "platform/user_folders.h"

namespace ui {
namespace {

// "Wine: ~/.wine", "Wine: ~/.local/share/Steam/steamapps/compatdata/1234/pfx":
// the prefix, shortened by the home folder.
QString PlaceLabel(const QString& driveC) {
  QString prefix = QDir::cleanPath(driveC + QStringLiteral("/.."));
  const QString home = QDir::homePath();
  if (prefix.startsWith(home + QLatin1Char('/'))) prefix = QLatin1Char('~') + prefix.mid(home.size());
  return QStringLiteral("Wine: ") + prefix;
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
  // Qt's sidebar names every place by its folder name; all of these would be
  // "drive_c". Its entries are plain model rows whose text can be replaced.
  auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
  QAbstractItemModel* model = sidebar != nullptr ? sidebar->model() : nullptr;
  if (model == nullptr) return;
  for (int row = 0; row < model->rowCount(); ++row) {
    const QModelIndex index = model->index(row, 0);
    const QUrl url = index.data(Qt::UserRole + 1).toUrl();
    if (!wine.contains(url)) continue;
    model->setData(index, PlaceLabel(url.toLocalFile()), Qt::DisplayRole);
    model->setData(index, url.toLocalFile(), Qt::ToolTipRole);
  }
}

}  // namespace ui

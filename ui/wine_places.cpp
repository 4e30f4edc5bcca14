#include "ui/wine_places.h"

#include <algorithm>
#include <cstdlib>

#include <QAbstractItemModel>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListView>
#include <QScrollBar>

#include "platform/user_folders.h"

namespace ui {

QList<WinePlace> WinePrefixPlaces() {
  QList<WinePlace> places;
  for (const auto& prefix : platform::WinePrefixes(platform::HomeFolder(), std::getenv("WINEPREFIX"))) {
    const QString folder = QFile::decodeName(QByteArray::fromStdString(prefix.driveFolder));
    places.append({QUrl::fromLocalFile(folder), QString::fromStdString(prefix.label)});
  }
  return places;
}

void AddWinePrefixPlaces(QFileDialog& dialog) {
  const QList<WinePlace> wine = WinePrefixPlaces();
  if (wine.isEmpty()) return;
  QList<QUrl> places = dialog.sidebarUrls();
  for (const WinePlace& place : wine) {
    if (!places.contains(place.url)) places.append(place.url);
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
      const auto place = std::find_if(wine.begin(), wine.end(), [&url](const WinePlace& p) { return p.url == url; });
      if (place == wine.end()) continue;
      const QString& text = place->label;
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

  // The sidebar is sized for short folder names and clips longer ones, which
  // games' names are: make room for the widest label, up to about 22
  // characters so the file list keeps most of the dialog (longer labels end
  // in an ellipsis, the tool tip has the whole path).
  const int widest = std::min(sidebar->sizeHintForColumn(0), sidebar->fontMetrics().averageCharWidth() * 22);
  const int frame = 2 * sidebar->frameWidth() + sidebar->verticalScrollBar()->sizeHint().width();
  sidebar->setMinimumWidth(std::max(sidebar->minimumWidth(), widest + frame));
}

}  // namespace ui

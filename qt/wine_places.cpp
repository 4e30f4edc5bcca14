#include "qt/wine_places.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStyle>

#include "places/wine_prefixes.h"
#include "platform/user_folders.h"

namespace qt {
namespace {

std::vector<places::WinePrefix> Prefixes() {
  return places::WinePrefixes(platform::HomeFolder(), std::getenv("WINEPREFIX"));
}

QString FromFileSystem(const std::string& name) { return QFile::decodeName(QByteArray::fromStdString(name)); }

QString ConfigFolder() {
  return FromFileSystem(platform::ConfigHome(std::getenv("XDG_CONFIG_HOME"), platform::HomeFolder()));
}

// Earlier versions added each prefix's drive_c folder to the sidebar that Qt
// keeps for all its programs: those that this version would add, and those of
// prefixes since removed, go; a place the user added keeps its place.
void RemoveOurPlacesFromSharedSettings(const QString& sharedFile) {
  if (!QFileInfo(sharedFile).isFile()) return;
  QSettings shared(sharedFile, QSettings::IniFormat);
  const QString key = QStringLiteral("FileDialog/shortcuts");
  const QStringList places = shared.value(key).toStringList();
  QList<QUrl> ours;
  for (const auto& prefix : Prefixes()) ours.append(QUrl::fromLocalFile(FromFileSystem(prefix.driveFolder)));
  QStringList kept;
  for (const QString& place : places) {
    const QUrl url(place);
    const QString folder = url.toLocalFile();
    const bool wine = folder.endsWith(QLatin1String("/drive_c")) && (!QFileInfo(folder).exists() || ours.contains(url));
    if (!wine) kept.append(place);
  }
  if (kept.size() == places.size()) return;
  shared.setValue(key, kept);
  shared.sync();
}

}  // namespace

void KeepFileDialogSettingsOwn() {
  const QString configFolder = ConfigFolder();
  if (configFolder.isEmpty()) return;
  // Qt's file dialog reads and writes its settings as the organization
  // "QtProject" of the user scope, which every Qt program shares.
  const QString own = configFolder + QStringLiteral("/ferrowick-config");
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, own);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, own);
  RemoveOurPlacesFromSharedSettings(configFolder + QStringLiteral("/QtProject.conf"));
}

void AddWinePrefixPlaces(QFileDialog& dialog) {
  const std::vector<places::WinePrefix> wine = Prefixes();
  // The dialog's usual places and its file list share its one splitter: ours
  // go under the usual places, in a splitter of their own.
  auto* splitter = dialog.findChild<QSplitter*>();
  if (wine.empty() || splitter == nullptr || splitter->count() == 0) return;
  auto* list = new QListWidget;
  list->setObjectName(QStringLiteral("winePlaces"));
  list->setAccessibleName(QStringLiteral("Wine"));
  const QIcon folderIcon = dialog.style()->standardIcon(QStyle::SP_DirIcon);
  for (const auto& prefix : wine) {
    const QString label = QString::fromStdString(prefix.label);
    const QString folder = FromFileSystem(prefix.driveFolder);
    auto* item = new QListWidgetItem(folderIcon, label, list);
    item->setToolTip(label + QLatin1Char('\n') + folder);
    item->setData(Qt::UserRole, QUrl::fromLocalFile(folder));
  }
  const auto open = [&dialog](const QListWidgetItem* item) {
    dialog.setDirectoryUrl(item->data(Qt::UserRole).toUrl());
  };
  QObject::connect(list, &QListWidget::itemClicked, &dialog, open);
  QObject::connect(list, &QListWidget::itemActivated, &dialog, open);
  // Room for the widest name, up to about sixteen wide (Japanese) characters
  // so that the file list keeps most of the dialog; a longer name ends in an
  // ellipsis and shows whole in its tool tip.
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setTextElideMode(Qt::ElideRight);
  const int widest = std::min(list->sizeHintForColumn(0), list->fontMetrics().horizontalAdvance(QChar(0x3000)) * 16);
  list->setMinimumWidth(widest + 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width());

  auto* places = new QSplitter(Qt::Vertical);
  places->setChildrenCollapsible(false);
  QWidget* usual = splitter->replaceWidget(0, places);
  places->addWidget(usual);
  places->addWidget(list);
}

}  // namespace qt

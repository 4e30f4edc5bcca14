// What the window offers a Linux desktop: the Wine prefixes in the open
// dialog's sidebar, Qt's own translations, the icon and desktop entry it
// belongs to, and each control's hint for screen readers.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QListView>
#include <QRadioButton>
#include <QToolButton>

#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/radio_group.h"
#include "ui/wine_places.h"
#include "window_test_support.h"
#include "common/scoped_env.h"

namespace {

using test_support::ScopedEnv;

namespace fs = std::filesystem;

QUrl Place(const ui_test::TempDir& home, const char* relative) {
  return QUrl::fromLocalFile(QString::fromStdString(home / relative));
}

// The text the sidebar shows for url, if it shows it.
std::optional<QString> SidebarLabel(const QFileDialog& dialog, const QUrl& url) {
  const auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
  if (sidebar == nullptr) return std::nullopt;
  const QAbstractItemModel* model = sidebar->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    const QModelIndex index = model->index(row, 0);
    if (index.data(Qt::UserRole + 1).toUrl() == url) return index.data(Qt::DisplayRole).toString();
  }
  return std::nullopt;
}

TEST(OpenDialogSidebar, ListsTheWinePrefixesOfTheHomeFolderAsTheDialogOpens) {
  ui_test::TempDir home;
  const ScopedEnv fakeHome("HOME", home.path().c_str());
  const ScopedEnv noPrefix("WINEPREFIX", nullptr);
  const QList<QUrl> usual = ui::CreateOpenDialog("")->sidebarUrls();
  EXPECT_TRUE(ui::WinePrefixPlaces().isEmpty());

  // A prefix made after one dialog shows up in the next.
  fs::create_directories(home / ".wine/drive_c");
  fs::create_directories(home / ".local/share/Steam/steamapps/compatdata/4100/pfx/drive_c");
  std::ofstream(home / ".local/share/Steam/steamapps/appmanifest_4100.acf")
      << "\"AppState\"\n{\n\t\"appid\"\t\t\"4100\"\n\t\"name\"\t\t\"Ferrowick Online\"\n}\n";
  const auto dialog = ui::CreateOpenDialog("");

  const QUrl wine = Place(home, ".wine/drive_c");
  const QUrl proton = Place(home, ".local/share/Steam/steamapps/compatdata/4100/pfx/drive_c");
  EXPECT_EQ(dialog->sidebarUrls(), usual + QList<QUrl>({wine, proton})) << "the usual places stay first";
  EXPECT_EQ(SidebarLabel(*dialog, wine), QStringLiteral("Wine"));
  EXPECT_EQ(SidebarLabel(*dialog, proton), QStringLiteral("Ferrowick Online")) << "the game's name from Steam";
  // The sidebar renames its places by folder name whenever the file system
  // changes; ours get their labels back.
  auto* sidebar = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
  ASSERT_NE(sidebar, nullptr);
  for (int row = 0; row < sidebar->model()->rowCount(); ++row) {
    const QModelIndex index = sidebar->model()->index(row, 0);
    if (index.data(Qt::UserRole + 1).toUrl() != wine) continue;
    sidebar->model()->setData(index, QStringLiteral("drive_c"));
    // Below a hidden folder, Qt disables the place once it lists the home folder.
    sidebar->model()->setData(index, false, Qt::UserRole + 2);
    EXPECT_TRUE(sidebar->model()->flags(index) & Qt::ItemIsEnabled) << "the place can still be clicked";
  }
  EXPECT_EQ(SidebarLabel(*dialog, wine), QStringLiteral("Wine"));
  // The sidebar makes room for the game's name rather than clipping it.
  EXPECT_GT(sidebar->minimumWidth(), sidebar->fontMetrics().horizontalAdvance(QStringLiteral("Ferrowick Online")));
  // Everything else about the dialog stays as it was.
  EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Config files (*.cfg)")});
  EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
}

TEST(OpenDialogSidebar, NamesEachPlaceByItsPrefixWithTheWholePathAsToolTip) {
  ui_test::TempDir home;
  const ScopedEnv fakeHome("HOME", home.path().c_str());
  const std::string custom = home / "prefixes/ferrowick";
  const ScopedEnv prefix("WINEPREFIX", custom.c_str());
  for (const char* made : {"prefixes/ferrowick/drive_c", "Games/ferrowick-online/drive_c",
                           ".local/share/bottles/bottles/Gaming/drive_c"}) {
    fs::create_directories(home / made);
  }
  const auto dialog = ui::CreateOpenDialog("");

  EXPECT_EQ(SidebarLabel(*dialog, Place(home, "prefixes/ferrowick/drive_c")), QStringLiteral("Wine ferrowick"));
  EXPECT_EQ(SidebarLabel(*dialog, Place(home, "Games/ferrowick-online/drive_c")),
            QStringLiteral("Lutris ferrowick-online"));
  const QUrl bottle = Place(home, ".local/share/bottles/bottles/Gaming/drive_c");
  EXPECT_EQ(SidebarLabel(*dialog, bottle), QStringLiteral("Bottles Gaming"));
  const auto* sidebar = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
  ASSERT_NE(sidebar, nullptr);
  bool found = false;
  for (int row = 0; row < sidebar->model()->rowCount(); ++row) {
    const QModelIndex index = sidebar->model()->index(row, 0);
    if (index.data(Qt::UserRole + 1).toUrl() != bottle) continue;
    found = true;
    EXPECT_EQ(index.data(Qt::ToolTipRole).toString(), bottle.toLocalFile());
  }
  EXPECT_TRUE(found);
}

TEST(QtTranslations, AJapaneseDesktopGetsQtsOwnTextsInJapanese) {
  const QString english = QStringLiteral("Look in:");
  ASSERT_TRUE(ui::LoadQtTranslations(QLocale(QLocale::Japanese, QLocale::Japan)));
  const QString japanese = QCoreApplication::translate("QFileDialog", "Look in:");
  EXPECT_NE(japanese, english);
  EXPECT_TRUE(std::any_of(japanese.begin(), japanese.end(), [](QChar c) { return c.unicode() >= 0x3000; }))
      << japanese.toStdString();
  // Another locale replaces them; C has none and leaves Qt's own English.
  EXPECT_FALSE(ui::LoadQtTranslations(QLocale::c()));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), english);
}

TEST(DesktopIntegration, TheWindowBelongsToTheDesktopEntryAndShowsItsIcon) {
  EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("org.ferrowick.configeditor"));
  const QIcon icon = QApplication::windowIcon();
  ASSERT_FALSE(icon.isNull());
  for (const int size : {16, 32, 48, 256}) {
    EXPECT_EQ(icon.pixmap(size, size).size(), QSize(size, size)) << size;
  }
  TMainForm form;
  EXPECT_EQ(form.windowIcon().cacheKey(), icon.cacheKey());
}

TEST(DesktopIntegration, ScreenReadersGetEachControlsHintAsItsDescription) {
  TMainForm form;
  int described = 0;
  for (const QWidget* widget : form.findChildren<QWidget*>()) {
    const QString hint = ui::HintOf(widget);
    if (hint.isEmpty()) continue;
    ++described;
    EXPECT_EQ(widget->accessibleDescription(), hint) << widget->objectName().toStdString();
  }
  EXPECT_EQ(described, 24 + 2 + 2) << "every setting control, the edits beside the up-downs, both buttons";
  // The parts that take the focus speak for their control.
  const auto* radar = ui_test::Child<ui::RadioGroup>(form, "raderposRadioGroup");
  for (const QRadioButton* item : radar->findChildren<QRadioButton*>()) {
    EXPECT_EQ(item->accessibleDescription(), QString::fromUtf8("レーダーを表示する画面上の位置"));
  }
  const QWidget* upDown = ui_test::Child(form, "mousesensitivityUpDown");
  for (const QToolButton* arrow : upDown->findChildren<QToolButton*>()) {
    EXPECT_EQ(arrow->accessibleDescription(), QStringLiteral("100"));
  }
}

}  // namespace

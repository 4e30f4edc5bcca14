// What the window offers a Linux desktop: the Wine prefixes in the open
// dialog's sidebar, Qt's own translations, the icon and desktop entry it
// belongs to, and each control's hint for screen readers.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QRadioButton>
#include <QSettings>
#include <QToolButton>

#include "qt/application_setup.h"
#include "config/settings.h"
#include "design/text_rules.h"
#include "design/window.h"
#include "qt/application.h"
#include "qt/radio_group.h"
#include "qt/wine_places.h"
#include "window_test_support.h"
#include "common/scoped_env.h"

namespace {

using test_support::ScopedEnv;

namespace fs = std::filesystem;

// Builds the local-file URL of a path under the temp home, which is the form in which the dialog's
// places are compared.
QUrl Place(const qt_test::TempDir& home, const char* relative) {
  return QUrl::fromLocalFile(QString::fromStdString(home / relative));
}

// The Wine places the dialog lists: name, tool tip and folder of each, in order.
struct ListedPlace {
  QString label;
  QString toolTip;
  QUrl url;
  friend bool operator==(const ListedPlace&, const ListedPlace&) = default;
};
// Returns an empty list when the dialog has no "winePlaces" list, so a dialog without it compares
// equal to no places. Each folder is read from the item's Qt::UserRole data.
QList<ListedPlace> WinePlacesOf(const QFileDialog& dialog) {
  QList<ListedPlace> listed;
  const auto* list = dialog.findChild<QListWidget*>(QStringLiteral("winePlaces"));
  if (list == nullptr) return listed;
  for (int row = 0; row < list->count(); ++row) {
    const QListWidgetItem* item = list->item(row);
    listed.append({item->text(), item->toolTip(), item->data(Qt::UserRole).toUrl()});
  }
  return listed;
}

TEST(OpenDialogSidebar, ListsTheWinePrefixesOfTheHomeFolderAsTheDialogOpens) {
  qt_test::TempDir home;
  // HOME points at the temp folder, and XDG_CONFIG_HOME and WINEPREFIX are unset. As a result,
  // only folders made here are found, and Qt's shared settings land under the temp home.
  const ScopedEnv fakeHome("HOME", home.path().c_str());
  const ScopedEnv configHome("XDG_CONFIG_HOME", nullptr);
  const ScopedEnv noPrefix("WINEPREFIX", nullptr);
  QList<QUrl> usual;
  qt_test::InspectOpenDialog("", [&](QFileDialog& before) {
    usual = before.sidebarUrls();
    EXPECT_TRUE(WinePlacesOf(before).isEmpty());
  });

  // A prefix made after one dialog shows up in the next.
  fs::create_directories(home / ".wine/drive_c");
  fs::create_directories(home / ".local/share/Steam/steamapps/compatdata/4100/pfx/drive_c");
  // The Steam prefix is named from the app manifest whose appid matches its compatdata folder,
  // 4100.
  std::ofstream(home / ".local/share/Steam/steamapps/appmanifest_4100.acf")
      << "\"AppState\"\n{\n\t\"appid\"\t\t\"4100\"\n\t\"name\"\t\t\"Ferrowick Online\"\n}\n";
  const QUrl wine = Place(home, ".wine/drive_c");
  const QUrl proton = Place(home, ".local/share/Steam/steamapps/compatdata/4100/pfx/drive_c");
  qt_test::InspectOpenDialog("", [&](QFileDialog& dialog) {
    EXPECT_EQ(WinePlacesOf(dialog),
              QList<ListedPlace>({{QStringLiteral("Wine"), QStringLiteral("Wine\n") + wine.toLocalFile(), wine},
                                  {QStringLiteral("Ferrowick Online"),
                                   QStringLiteral("Ferrowick Online\n") + proton.toLocalFile(), proton}}))
        << "named by prefix, Steam's by the game's name; name and whole path as tool tip";
    EXPECT_EQ(dialog.sidebarUrls(), usual) << "Qt's own places are left as they are";
    // A click opens the place.
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("winePlaces"));
    ASSERT_NE(list, nullptr);
    // Emitting itemClicked calls the handler without a mouse. Row 1 is the Steam place, by the
    // order checked above.
    emit list->itemClicked(list->item(1));
    EXPECT_EQ(dialog.directoryUrl(), proton);
    // The list makes room for the game's name rather than clipping it.
    EXPECT_GT(list->minimumWidth(), list->fontMetrics().horizontalAdvance(QStringLiteral("Ferrowick Online")));
    // Everything else about the dialog stays as it was.
    EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("Config files (*.cfg)")});
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
  });
}

TEST(OpenDialogSidebar, NamesEachPlaceByItsPrefix) {
  qt_test::TempDir home;
  const ScopedEnv fakeHome("HOME", home.path().c_str());
  const std::string custom = home / "prefixes/ferrowick";
  // WINEPREFIX names a custom prefix, and its label becomes "Wine" plus the prefix folder's name.
  // The plain ~/.wine in the previous test is labelled only "Wine".
  const ScopedEnv prefix("WINEPREFIX", custom.c_str());
  for (const char* made : {"prefixes/ferrowick/drive_c", "Games/ferrowick-online/drive_c",
                           ".local/share/bottles/bottles/Gaming/drive_c"}) {
    fs::create_directories(home / made);
  }
  QStringList labels;
  qt_test::InspectOpenDialog("", [&](QFileDialog& dialog) {
    for (const ListedPlace& place : WinePlacesOf(dialog)) labels.append(place.label);
  });
  // Prefixes under Games/ are labelled Lutris and those under .local/share/bottles/bottles/ are
  // labelled Bottles, each followed by its folder name and listed in this order.
  EXPECT_EQ(labels, QStringList({QStringLiteral("Wine ferrowick"), QStringLiteral("Lutris ferrowick-online"),
                                 QStringLiteral("Bottles Gaming")}));
}

// Earlier versions put each prefix into the places every Qt program shows.
TEST(OpenDialogSidebar, TakesTheWinePlacesEarlierVersionsAddedOutOfQtsSharedSettings) {
  qt_test::TempDir home;
  const ScopedEnv fakeHome("HOME", home.path().c_str());
  const ScopedEnv configHome("XDG_CONFIG_HOME", nullptr);
  const ScopedEnv noPrefix("WINEPREFIX", nullptr);
  fs::create_directories(home / ".wine/drive_c");
  fs::create_directories(home / "bottles/mine/drive_c");
  fs::create_directories(home / ".config");
  const std::string homeUrl = QUrl::fromLocalFile(QString::fromStdString(home.path())).toString().toStdString();
  const std::string shared = home / ".config/QtProject.conf";
  // The shared Qt settings list home, a prefix found now (.wine), one whose folder does not exist,
  // and bottles/mine, which lies outside the locations scanned above. The other keys must survive
  // the rewrite.
  std::ofstream(shared) << "[FileDialog]\nhistory=" << homeUrl << "\nshortcuts=file:, " << homeUrl << ", " << homeUrl
                        << "/.wine/drive_c, " << homeUrl << "/gone/drive_c, " << homeUrl
                        << "/bottles/mine/drive_c\nviewMode=Detail\n";
  // Opening the dialog is enough to rewrite the shared settings; the callback inspects nothing.
  qt_test::InspectOpenDialog("", [](QFileDialog&) {});

  QSettings settings(QString::fromStdString(shared), QSettings::IniFormat);
  const QString homeText = QString::fromStdString(homeUrl);
  EXPECT_EQ(settings.value(QStringLiteral("FileDialog/shortcuts")).toStringList(),
            QStringList({QStringLiteral("file:"), homeText, homeText + QStringLiteral("/bottles/mine/drive_c")}))
      << "a prefix found now or gone since goes; a place the user added stays";
  EXPECT_EQ(settings.value(QStringLiteral("FileDialog/viewMode")).toString(), QStringLiteral("Detail"));
  EXPECT_EQ(settings.value(QStringLiteral("FileDialog/history")).toString(), homeText);
}

TEST(QtTranslations, AJapaneseDesktopGetsQtsOwnTextsInJapanese) {
  const QString english = QStringLiteral("Look in:");
  ASSERT_TRUE(qt::LoadQtTranslations(QLocale(QLocale::Japanese, QLocale::Japan)));
  const QString japanese = QCoreApplication::translate("QFileDialog", "Look in:");
  EXPECT_NE(japanese, english);
  // Any character at or above U+3000 (CJK punctuation, kana or kanji) shows that the text really
  // came from the Japanese translation.
  EXPECT_TRUE(std::any_of(japanese.begin(), japanese.end(), [](QChar c) { return c.unicode() >= 0x3000; }))
      << japanese.toStdString();
  // Another locale replaces them; C has none and leaves Qt's own English.
  EXPECT_FALSE(qt::LoadQtTranslations(QLocale::c()));
  // Loading the C locale returns false and also removes the Japanese translator installed above.
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), english);
}

TEST(DesktopIntegration, TheWindowBelongsToTheDesktopEntryAndShowsItsIcon) {
  EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("org.ferrowick.configeditor"));
  const QIcon icon = QApplication::windowIcon();
  ASSERT_FALSE(icon.isNull());
  // Every size the desktop may take, each from its own image, however the
  // icon reads them.
  const QList<int> sizes = {16, 24, 32, 48, 64, 128, 256};
  QList<QSize> offered;
  for (const int size : sizes) offered.append(QSize(size, size));
  EXPECT_EQ(icon.availableSizes(), offered);
  for (const int size : sizes) {
    // Compared as a pixmap holds them: premultiplied, as Qt stores translucent images.
    constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;
    // The reference images are read from Qt resources, one per size, and converted to the same
    // format so that the comparison is pixel by pixel.
    const QImage image = QImage(QStringLiteral(":/icons/ferrowick-config-%1.png").arg(size)).convertToFormat(kFormat);
    ASSERT_EQ(image.size(), QSize(size, size)) << size;
    EXPECT_EQ(icon.pixmap(size, size).toImage().convertToFormat(kFormat), image) << size;
    EXPECT_EQ(icon.actualSize(QSize(size, size)), QSize(size, size)) << size;
  }
  // A size between two images is the larger one scaled down.
  EXPECT_EQ(icon.pixmap(40, 40).size(), QSize(40, 40));
  qt::TMainForm form;
  // Equal cache keys show that the form shares the application's icon data rather than holding a
  // separately loaded icon.
  EXPECT_EQ(form.windowIcon().cacheKey(), icon.cacheKey());
}

TEST(DesktopIntegration, ScreenReadersGetEachControlsHintAsItsDescription) {
  qt::TMainForm form;
  int described = 0;
  for (const design::Component& part : design::kLayout) {
    // Components without a hint get no description, so they are not counted.
    if (part.hint.empty()) continue;
    ++described;
    const QWidget* widget = qt_test::Child(form, std::string(part.name).c_str());
    EXPECT_EQ(widget->accessibleDescription().toStdString(), design::GetLongHint(part.hint)) << part.name;
  }
  const auto upDowns = std::ranges::count_if(config::kSettings, [](const config::Setting& row) {
    return design::KindOf(row.encoding) == design::Kind::UpDown;
  });
  // This expects one description per setting control, one per edit beside an up-down, and one for
  // each of the two buttons. An extra or missing hint changes the count.
  EXPECT_EQ(described, static_cast<std::ptrdiff_t>(config::kSettingCount) + upDowns + 2)
      << "every setting control, the edits beside the up-downs, both buttons";
  // The parts that take the focus speak for their control.
  const auto* radar = qt_test::Child<qt::RadioGroup>(form, "raderposRadioGroup");
  // Each radio button takes the focus on its own, so every one must carry the group's description.
  for (const QRadioButton* item : radar->findChildren<QRadioButton*>()) {
    EXPECT_EQ(item->accessibleDescription(), QString::fromUtf8("レーダーを表示する画面上の位置"));
  }
  const QWidget* upDown = qt_test::Child(form, "mousesensitivityUpDown");
  // The up-down's arrow buttons likewise carry the description that screen readers announce.
  for (const QToolButton* arrow : upDown->findChildren<QToolButton*>()) {
    EXPECT_EQ(arrow->accessibleDescription(), QStringLiteral("100"));
  }
}

}  // namespace

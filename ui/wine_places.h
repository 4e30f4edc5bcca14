#pragma once
// The open dialog's sidebar: the usual places plus the drive_c folder of every
// Wine prefix in the user's home, where the game's configuration file lives
// when it runs under Wine or Proton.

#include <QList>
#include <QString>
#include <QUrl>

class QFileDialog;

namespace ui {

// A prefix's drive_c folder and the short name to show for it: where it comes
// from ("Wine", "Lutris <game>", ...) or, for Steam's, the game's name.
struct WinePlace {
  QUrl url;
  QString label;
};

// The drive_c folders of the Wine prefixes under $HOME (and $WINEPREFIX), as
// they are now: only those that exist, in platform::WinePrefixes's order.
QList<WinePlace> WinePrefixPlaces();

// Appends WinePrefixPlaces to the dialog's sidebar, each labelled with its
// label rather than with its folder name, which is "drive_c" for all; the
// whole path is its tool tip.
void AddWinePrefixPlaces(QFileDialog& dialog);

}  // namespace ui

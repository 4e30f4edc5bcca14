#pragma once
// The open dialog's sidebar: the usual places plus the drive_c folder of every
// Wine prefix in the user's home, where the game's configuration file lives
// when it runs under Wine or Proton.

#include <QList>
#include <QUrl>

class QFileDialog;

namespace ui {

// The drive_c folders of the Wine prefixes under $HOME (and $WINEPREFIX), as
// they are now: only those that exist.
QList<QUrl> WinePrefixPlaces();

// Appends WinePrefixPlaces to the dialog's sidebar, each labelled with where
// it comes from rather than with its folder name, which is "drive_c" for all.
void AddWinePrefixPlaces(QFileDialog& dialog);

}  // namespace ui

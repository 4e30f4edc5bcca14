#pragma once
// The open dialog's Wine places: the drive_c folder of every Wine prefix in
// the user's home, where the game's configuration file lives when it runs
// under Wine or Proton, in a list of the program's own below the dialog's
// usual places. Nothing of it is stored in Qt's settings shared by every Qt
// program: the dialog keeps what it remembers in the editor's own folder.

class QFileDialog;

namespace qt {

// Call before any file dialog exists: the dialog's own memory (view, history,
// sidebar) goes to the editor's folder in the user's configuration folder, and
// the Wine places that earlier versions put into the sidebar every Qt program
// shares are taken out of it again.
void KeepFileDialogSettingsOwn();

// Shows the drive_c folders of the Wine prefixes under $HOME (and
// $WINEPREFIX) that exist now (places::WinePrefixes) below the dialog's
// usual places, each named by its label (the whole path is its tool tip); a
// click opens the folder.
void AddWinePrefixPlaces(QFileDialog& dialog);

}  // namespace qt

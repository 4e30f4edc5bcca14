#pragma once
// Qt's open dialog and message box as the window shows them.

#include <optional>
#include <string>

#include <QString>

namespace qt {

// The platform's name on Qt's offscreen and minimal platforms, which show
// nothing to anyone; nullopt on every other.
std::optional<std::string> UnseenPlatform();

// The open dialog, starting at fileName (file-system bytes, may be empty):
// the chosen file's full path as file-system bytes, nullopt when cancelled.
std::optional<std::string> ExecuteOpenDialog(const std::string& fileName);

// A modal message box with the error icon and one OK button (Enter and Esc),
// waiting until the user closes it.
void ShowMessage(const QString& title, const QString& text);

}  // namespace qt

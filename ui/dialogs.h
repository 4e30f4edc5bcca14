#pragma once
// Qt's open dialog and message box as the window uses them. On a platform
// no user can see, a message goes to standard error instead of waiting for a
// click that never comes, and the open dialog says so there and counts as
// cancelled.

#include <memory>
#include <optional>
#include <string>

#include <QString>

class QFileDialog;
class QMessageBox;

namespace ui {

// True on Qt's offscreen and minimal platforms, which show nothing to anyone.
bool NoUserCanSee();

// The open dialog as ExecuteOpenDialog runs it, not yet shown.
std::unique_ptr<QFileDialog> CreateOpenDialog(const std::string& fileName);

// Shows that dialog and waits for the user, on any platform: the chosen file's
// full path as file-system bytes, nullopt when cancelled.
std::optional<std::string> ShowOpenDialog(const std::string& fileName);

// The open dialog, starting at fileName (file-system bytes, may be empty), as
// the window runs it: ShowOpenDialog where a user can see it.
std::optional<std::string> ExecuteOpenDialog(const std::string& fileName);

// The message box as ShowMessage runs it, not yet shown.
std::unique_ptr<QMessageBox> CreateMessageBox(const QString& title, const QString& text);

// A modal message box with the error icon and one OK button (Enter and Esc),
// waiting until the user closes it.
void ShowMessage(const QString& title, const QString& text);

}  // namespace ui

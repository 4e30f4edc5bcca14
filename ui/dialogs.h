#pragma once
// The dialogs and the sound the window uses, behind one seam: the window asks
// ui::Application for them, and tests put their own in place in-process.

#include <memory>
#include <optional>
#include <string>

#include <QString>

class QFileDialog;
class QMessageBox;

namespace ui {

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // The open dialog, starting at fileName (file-system bytes, may be empty).
  // The chosen file's full path as file-system bytes; nullopt when cancelled.
  virtual std::optional<std::string> ExecuteOpenDialog(const std::string& fileName) = 0;

  // The system's exclamation sound.
  virtual void Beep() = 0;

  // A modal message box with the error icon and one OK button (Enter and Esc),
  // waiting until the user closes it.
  virtual void ShowMessage(const QString& title, const QString& text) = 0;
};

// Qt's own dialogs and QApplication::beep(). On a platform no user can see, a
// message goes to standard error instead of waiting for a click that never
// comes, and the open dialog says so there and counts as cancelled.
Dialogs& SystemDialogs();

// True on Qt's offscreen and minimal platforms, which show nothing to anyone.
bool NoUserCanSee();

// The open dialog as ExecuteOpenDialog runs it, not yet shown.
std::unique_ptr<QFileDialog> CreateOpenDialog(const std::string& fileName);

// Shows that dialog and waits for the user, on any platform: the chosen file's
// full path as file-system bytes, nullopt when cancelled.
std::optional<std::string> ShowOpenDialog(const std::string& fileName);

// The message box as ShowMessage runs it, not yet shown.
std::unique_ptr<QMessageBox> CreateMessageBox(const QString& title, const QString& text);

}  // namespace ui

#pragma once
// The application object of the Windows front end: a top-level window of no
// size, titled with the application title. It is the program's taskbar entry
// and owns the main window, so minimizing, restoring and closing from the
// taskbar act on the program as a whole. It also owns the system dialogs (the
// open dialog and the exception display), which are modal to the whole
// program rather than to the main window alone.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace win32 {

class TApplication {
 public:
  // title: the taskbar entry's.
  explicit TApplication(const std::wstring& title);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  HWND Handle() const { return window_; }

  // The main window: activating the application activates it, closing the
  // application closes it.
  void SetMainWindow(HWND window) { mainWindow_ = window; }

  // Shows the taskbar entry; minimized, the entry alone appears and
  // onFirstRestore runs when the user first restores the application.
  void ShowEntry(bool minimized, std::function<void()> onFirstRestore = nullptr);
  // Minimizes the application: the entry stays, its windows are hidden.
  void Minimize();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
  HWND mainWindow_ = nullptr;
  std::function<void()> onFirstRestore_;
};

// For its lifetime every other visible, enabled window of the program is
// disabled, as a system dialog owned by `owner` needs; the dialog disables and
// enables its owner itself, in the order that keeps the program in the
// foreground. Afterwards the windows are enabled again and the window that
// was active gets the focus back.
class ProgramModal {
 public:
  explicit ProgramModal(HWND owner);
  ~ProgramModal();
  ProgramModal(const ProgramModal&) = delete;
  ProgramModal& operator=(const ProgramModal&) = delete;

  // The window that was active when the dialog was asked for.
  HWND Active() const { return active_; }

 private:
  std::vector<HWND> disabled_;
  HWND active_ = nullptr;
  HWND focus_ = nullptr;
};

}  // namespace win32

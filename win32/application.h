#pragma once
// The application object of the Windows front end: a hidden top-level window
// titled with the application title. It owns the program's system dialogs (the
// open dialog and the exception display), so they are modal to the whole
// program rather than to the main window alone.

#include <windows.h>

#include <string>
#include <vector>

namespace win32 {

class TApplication {
 public:
  explicit TApplication(std::wstring title);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  HWND Handle() const { return window_; }
  const std::wstring& Title() const { return title_; }

 private:
  std::wstring title_;
  HWND window_ = nullptr;
};

// For its lifetime every enabled window of the program is disabled, as a
// dialog owned by the hidden application window needs; afterwards they are
// enabled again and the window that was active gets the focus back.
class ProgramModal {
 public:
  ProgramModal();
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

#pragma once
// The program's own message dialog for an error: the stop icon, the text
// beside it, one OK button that Enter and Esc both press. Unlike the system's
// message box it plays no sound, and its owner gets WM_ENTERIDLE whenever the
// dialog's loop has handled every pending message, so the owner's idle work
// (the description line following the pointer) goes on meanwhile.

#include <windows.h>

#include <string>

namespace win32 {

// Shows the dialog centred on the screen, owned by owner and modal to every
// window of the program, and returns when the user has closed it. A quit
// request that arrives meanwhile closes the dialog and stays queued.
void ShowErrorMessage(HWND owner, const std::wstring& title, const std::wstring& text);

}  // namespace win32

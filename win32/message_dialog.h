#pragma once
// The program's own message dialog for an error: the stop icon, the text
// beside it, one OK button that Enter and Esc both press. Unlike the system's
// message box it runs the program's loop while it is open, so the idle work
// (the description line following the pointer) goes on meanwhile.

#include <windows.h>

#include <functional>
#include <string>

namespace win32 {

// Shows the dialog centred on the screen, owned by owner and modal to every
// window of the program, and returns when the
// user has closed it. idle runs whenever the message queue is empty. A quit
// request that arrives meanwhile closes the dialog and stays queued.
void ShowErrorMessage(HWND owner, const std::wstring& title, const std::wstring& text,
                      const std::function<void()>& idle);

}  // namespace win32

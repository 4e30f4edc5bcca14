#pragma once
// The object a window stands for: the last argument of CreateWindowEx, kept in
// the window's user data from its WM_NCCREATE on, so that a window procedure
// can hand each message to its object.

#include <windows.h>

namespace win32 {

// To be called with every message a window procedure gets; nullptr for the
// few messages that come before WM_NCCREATE.
template <typename Object>
Object* WindowObject(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  return reinterpret_cast<Object*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace win32

#pragma once
// What every window of the front end shares: its class and the object it
// stands for.

#include <windows.h>

#include <stdexcept>

namespace win32 {

// Registers the class on first use: the arrow cursor, the program's icon when
// `icon` names one, the background when `background` is given, and
// `extraBytes` per window (DLGWINDOWEXTRA for a window the dialog manager runs).
inline void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, int icon, HBRUSH background,
                                int extraBytes = 0) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  if (::GetClassInfoExW(windowClass.hInstance, name, &windowClass)) return;
  windowClass.lpfnWndProc = procedure;
  windowClass.cbWndExtra = extraBytes;
  windowClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  if (icon != 0) windowClass.hIcon = ::LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(icon));
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = name;
  if (!::RegisterClassExW(&windowClass)) throw std::runtime_error("a window class cannot be registered");
}

// The object a window stands for: the last argument of CreateWindowEx, kept in
// the window's user data from its WM_NCCREATE on, so that a window procedure
// can hand each message to its object. To be called with every message a
// window procedure gets; nullptr for the few that come before WM_NCCREATE.
template <typename Object>
Object* WindowObject(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  return reinterpret_cast<Object*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace win32

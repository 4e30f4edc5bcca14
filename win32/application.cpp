#include "win32/application.h"

#include <stdexcept>

namespace win32 {
namespace {

constexpr wchar_t kApplicationClass[] = L"TApplication";

void RegisterApplicationClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = ::DefWindowProcW;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kApplicationClass;
  if (!::RegisterClassExW(&windowClass)) throw std::runtime_error("the application window class cannot be registered");
  registered = true;
}

BOOL CALLBACK DisableWindow(HWND window, LPARAM list) {
  if (::IsWindowVisible(window) && ::IsWindowEnabled(window)) {
    ::EnableWindow(window, FALSE);
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  }
  return TRUE;
}

}  // namespace

TApplication::TApplication(std::wstring title) : title_(std::move(title)) {
  RegisterApplicationClass();
  // Never shown: it only owns dialogs and carries the title.
  window_ = ::CreateWindowExW(0, kApplicationClass, title_.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 0,
                              nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (!window_) throw std::runtime_error("the application window cannot be created");
}

TApplication::~TApplication() { ::DestroyWindow(window_); }

ProgramModal::ProgramModal() : active_(::GetActiveWindow()), focus_(::GetFocus()) {
  ::EnumThreadWindows(::GetCurrentThreadId(), &DisableWindow, reinterpret_cast<LPARAM>(&disabled_));
}

ProgramModal::~ProgramModal() {
  for (HWND window : disabled_) {
    if (::IsWindow(window)) ::EnableWindow(window, TRUE);
  }
  if (active_ && ::IsWindow(active_)) ::SetActiveWindow(active_);
  if (focus_ && ::IsWindow(focus_)) ::SetFocus(focus_);
}

}  // namespace win32

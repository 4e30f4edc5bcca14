#include "win32/application.h"

#include <stdexcept>
#include <utility>

#include "win32/resource_ids.h"
#include "win32/window_object.h"

namespace win32 {
namespace {

constexpr wchar_t kApplicationClass[] = L"TApplication";
// Posted to itself when first restored: the deferred show runs from the loop,
// not inside the system's restore, which may not be re-entered by a dialog.
constexpr UINT kFirstRestore = WM_APP + 1;

struct Disabling {
  HWND owner;
  std::vector<HWND>* disabled;
};

BOOL CALLBACK DisableWindow(HWND window, LPARAM context) {
  auto* disabling = reinterpret_cast<Disabling*>(context);
  if (window != disabling->owner && ::IsWindowVisible(window) && ::IsWindowEnabled(window)) {
    ::EnableWindow(window, FALSE);
    disabling->disabled->push_back(window);
  }
  return TRUE;
}

}  // namespace

TApplication::TApplication(const std::wstring& title) {
  RegisterWindowClass(kApplicationClass, &TApplication::WindowProc, FERROWICK_APPLICATION_ICON, nullptr);
  // No size, at the centre of the screen: only its taskbar entry is ever seen.
  window_ = ::CreateWindowExW(0, kApplicationClass, title.c_str(),
                              WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                              ::GetSystemMetrics(SM_CXSCREEN) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
                              nullptr, ::GetModuleHandleW(nullptr), this);
  if (!window_) throw std::runtime_error("the application window cannot be created");
}

TApplication::~TApplication() { ::DestroyWindow(window_); }

void TApplication::ShowEntry(bool minimized, std::function<void()> onFirstRestore) {
  onFirstRestore_ = std::move(onFirstRestore);
  ::ShowWindow(window_, minimized ? SW_SHOWMINNOACTIVE : SW_SHOWNA);
}

void TApplication::Minimize() { ::ShowWindow(window_, SW_MINIMIZE); }

LRESULT CALLBACK TApplication::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* application = WindowObject<TApplication>(window, message, lParam);
  if (!application || application->window_ != window) return ::DefWindowProcW(window, message, wParam, lParam);
  return application->Handle(message, wParam, lParam);
}

LRESULT TApplication::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      // Restored from the taskbar: a start that was minimized shows its window now.
      if (wParam != SIZE_MINIMIZED && onFirstRestore_) ::PostMessageW(window_, kFirstRestore, 0, 0);
      break;
    case kFirstRestore:
      if (onFirstRestore_) {
        const auto onFirstRestore = std::move(onFirstRestore_);
        onFirstRestore_ = nullptr;
        onFirstRestore();
      }
      return 0;
    case WM_SETFOCUS:
      // Activated through the taskbar or Alt+Tab: the main window takes over.
      if (mainWindow_ && ::IsWindowVisible(mainWindow_) && ::IsWindowEnabled(mainWindow_)) {
        ::SetActiveWindow(mainWindow_);
        return 0;
      }
      break;
    case WM_CLOSE:
      // Closing the application from its taskbar entry closes the main window.
      if (mainWindow_) ::PostMessageW(mainWindow_, WM_CLOSE, 0, 0);
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(window_, message, wParam, lParam);
}

ProgramModal::ProgramModal(HWND owner) : active_(::GetActiveWindow()), focus_(::GetFocus()) {
  Disabling disabling{owner, &disabled_};
  ::EnumThreadWindows(::GetCurrentThreadId(), &DisableWindow, reinterpret_cast<LPARAM>(&disabling));
}

ProgramModal::~ProgramModal() {
  for (HWND window : disabled_) {
    if (::IsWindow(window)) ::EnableWindow(window, TRUE);
  }
  if (active_ && ::IsWindow(active_)) ::SetActiveWindow(active_);
  if (focus_ && ::IsWindow(focus_)) ::SetFocus(focus_);
}

}  // namespace win32

#include "win32/density.h"

namespace win32 {
namespace {

// A function of Windows 10 (version 1607 on), looked up when first needed:
// linked directly, it would keep the program from starting on Windows 7 and 8.
template <typename Function>
Function NewerSystemFunction(const char* name) {
  HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  const FARPROC found = user32 ? ::GetProcAddress(user32, name) : nullptr;
  // GetProcAddress names every function by one type; the detour through
  // void (*)() tells the compiler the conversion to the real type is meant.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

}  // namespace

int WindowDensity(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = NewerSystemFunction<GetDpiForWindowFunction>("GetDpiForWindow");
  if (getDpiForWindow) {
    if (const UINT pixelsPerInch = getDpiForWindow(window)) return static_cast<int>(pixelsPerInch);
  }
  HDC screen = ::GetDC(nullptr);
  const int pixelsPerInch = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen) ::ReleaseDC(nullptr, screen);
  return pixelsPerInch;
}

SIZE OuterSize(HWND window, SIZE client, int pixelsPerInch) {
  using AdjustForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = NewerSystemFunction<AdjustForDpiFunction>("AdjustWindowRectExForDpi");
  const auto style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE));
  RECT outer{0, 0, client.cx, client.cy};
  if (!adjustForDpi || pixelsPerInch <= 0 ||
      !adjustForDpi(&outer, style, FALSE, exStyle, static_cast<UINT>(pixelsPerInch))) {
    outer = {0, 0, client.cx, client.cy};
    ::AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  }
  return {outer.right - outer.left, outer.bottom - outer.top};
}

}  // namespace win32

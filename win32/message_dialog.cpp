#include "win32/message_dialog.h"

#include <algorithm>
#include <stdexcept>

#include "design/window.h"
#include "win32/application.h"
#include "win32/text.h"
#include "win32/window_object.h"

namespace win32 {
namespace {

constexpr wchar_t kDialogClass[] = L"TMessageForm";
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kTextId = 1;
constexpr int kIconId = 2;

struct DialogState {
  bool closed = false;
};

LRESULT CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = WindowObject<DialogState>(dialog, message, lParam);
  switch (message) {
    case DM_GETDEFID:
      return MAKELRESULT(IDOK, DC_HASDEFID);
    case WM_COMMAND:
      // OK, Enter (IDOK) and Esc (IDCANCEL) all close it; the result is not used.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) state->closed = true;
      return 0;
    case WM_CLOSE:
      state->closed = true;
      return 0;
    case WM_CTLCOLORSTATIC:
      return ButtonFaceColours(wParam);
    default:
      break;
  }
  return ::DefWindowProcW(dialog, message, wParam, lParam);
}

// The system's message-box font; released with DeleteObject.
HFONT MessageFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    return ::CreateFontIndirectW(&metrics.lfMessageFont);
  }
  return nullptr;
}

// The text's size, word-wrapped to at most maxWidth.
SIZE TextSize(HFONT font, const std::wstring& text, int maxWidth) {
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
  RECT rect{0, 0, maxWidth, 0};
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

void ShowErrorMessage(HWND owner, const std::wstring& title, const std::wstring& text,
                      const std::function<void()>& idle) {
  RegisterWindowClass(kDialogClass, &DialogProc, 0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  HFONT font = MessageFont();
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  const SIZE textSize = TextSize(font, text, screenWidth / 2);

  const int textLeft = kMargin + kIconSize + kMargin;
  const int bodyHeight = std::max<int>(kIconSize, textSize.cy);
  const int clientWidth = std::max<int>(textLeft + textSize.cx + kMargin, kButtonWidth + 2 * kMargin);
  const int clientHeight = kMargin + bodyHeight + kMargin + kButtonHeight + kMargin;
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  RECT outer{0, 0, clientWidth, clientHeight};
  ::AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;

  DialogState state;
  HWND dialog = ::CreateWindowExW(exStyle, kDialogClass, title.c_str(), style, (screenWidth - width) / 2,
                                  (screenHeight - height) / 2, width, height, owner, nullptr, instance, &state);
  if (!dialog) {
    if (font) ::DeleteObject(font);
    throw std::runtime_error("the message dialog cannot be created");
  }
  auto child = [&](const wchar_t* windowClass, const wchar_t* caption, DWORD childStyle, int left, int top, int w,
                   int h, int id) {
    HWND control = ::CreateWindowExW(0, windowClass, caption, WS_CHILD | WS_VISIBLE | childStyle, left, top, w, h,
                                     dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (control && font) ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
  };
  HWND icon = child(L"STATIC", L"", SS_ICON, kMargin, kMargin, kIconSize, kIconSize, kIconId);
  ::SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(::LoadIconW(nullptr, MAKEINTRESOURCEW(32513))), 0);
  const int textTop = kMargin + (bodyHeight - textSize.cy) / 2;
  child(L"STATIC", text.c_str(), SS_LEFT | SS_NOPREFIX, textLeft, textTop, textSize.cx, textSize.cy, kTextId);
  HWND button = child(L"BUTTON", FromDesign(design::kMessageButton).c_str(), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, (clientWidth - kButtonWidth) / 2,
                      clientHeight - kMargin - kButtonHeight, kButtonWidth, kButtonHeight, IDOK);

  // Modal to the whole program: no window of it takes input (not the owner,
  // nor the application's taskbar entry, whose close would end the program
  // under the dialog) until the dialog is gone; then the owner's focused
  // control has the focus again.
  const ProgramModal modal(owner);
  HWND focus = ::GetFocus();
  const bool ownerWasEnabled = owner && ::IsWindowEnabled(owner);
  if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
  ::ShowWindow(dialog, SW_SHOWNORMAL);
  ::SetFocus(button);

  const auto quit = RunMessageLoop([&state] { return state.closed; },
                                  [dialog](MSG& message) { return ::IsDialogMessageW(dialog, &message) != FALSE; },
                                  idle ? idle : std::function<void()>([] {}));
  // The owner first, so that it becomes the active window again.
  if (ownerWasEnabled) ::EnableWindow(owner, TRUE);
  ::DestroyWindow(dialog);
  if (focus && ::IsWindow(focus)) ::SetFocus(focus);
  if (font) ::DeleteObject(font);
  if (quit) ::PostQuitMessage(*quit);
}

}  // namespace win32

#include "win32/message_dialog.h"

#include <algorithm>
#include <stdexcept>

#include "design/window.h"
#include "form/layout.h"
#include "win32/application.h"
#include "win32/resource_ids.h"
#include "win32/text.h"

namespace win32 {
namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

// What WM_INITDIALOG puts into the dialog's template.
struct Message {
  const std::wstring& title;
  const std::wstring& text;
  HFONT font;
};

// Fills in the template's texts, font and icon, then sizes the dialog around
// the measured text and centres it on the screen.
void Arrange(HWND dialog, const Message& message) {
  HWND icon = ::GetDlgItem(dialog, FERROWICK_MESSAGE_ICON);
  HWND text = ::GetDlgItem(dialog, FERROWICK_MESSAGE_TEXT);
  HWND button = ::GetDlgItem(dialog, IDOK);
  ::SetWindowTextW(dialog, message.title.c_str());
  ::SetWindowTextW(text, message.text.c_str());
  ::SetWindowTextW(button, FromDesign(design::kMessageButton).c_str());
  if (message.font) {
    for (HWND control : {text, button}) ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(message.font), 0);
  }
  // The system's stop sign (IDI_HAND).
  ::SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(::LoadIconW(nullptr, MAKEINTRESOURCEW(32513))), 0);

  const SIZE screen{::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  const SIZE textSize = TextExtent(text, reinterpret_cast<HFONT>(::SendMessageW(text, WM_GETFONT, 0, 0)), message.text,
                                   DT_WORDBREAK | DT_EXPANDTABS, screen.cx / 2);
  const int textLeft = kMargin + kIconSize + kMargin;
  const int bodyHeight = std::max<int>(kIconSize, textSize.cy);
  const int clientWidth = std::max<int>(textLeft + textSize.cx + kMargin, kButtonWidth + 2 * kMargin);
  const int clientHeight = kMargin + bodyHeight + kMargin + kButtonHeight + kMargin;
  ::MoveWindow(icon, kMargin, kMargin, kIconSize, kIconSize, FALSE);
  ::MoveWindow(text, textLeft, kMargin + (bodyHeight - textSize.cy) / 2, textSize.cx, textSize.cy, FALSE);
  ::MoveWindow(button, (clientWidth - kButtonWidth) / 2, clientHeight - kMargin - kButtonHeight, kButtonWidth,
               kButtonHeight, FALSE);
  RECT outer{0, 0, clientWidth, clientHeight};
  ::AdjustWindowRectEx(&outer, static_cast<DWORD>(::GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongW(dialog, GWL_EXSTYLE)));
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  const form::Point origin = form::MessageDialogOrigin({0, 0, screen.cx, screen.cy}, width, height);
  ::SetWindowPos(dialog, nullptr, origin.x, origin.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Arrange(dialog, *reinterpret_cast<const Message*>(lParam));
      return TRUE;
    case WM_COMMAND:
      // OK and Enter (IDOK), Esc and the title bar's close (IDCANCEL) end it;
      // the result is not used.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) ::EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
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

}  // namespace

void ShowErrorMessage(HWND owner, const std::wstring& title, const std::wstring& text) {
  const Message message{title, text, MessageFont()};
  // Modal to the whole program: no window of it takes input (not the owner,
  // which the dialog disables itself, nor the application's taskbar entry,
  // whose close would end the program under the dialog) until the dialog is
  // gone; then the owner's focused control has the focus again.
  const ProgramModal modal(owner);
  const bool ownerWasEnabled = owner && ::IsWindowEnabled(owner);
  const INT_PTR result = ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(FERROWICK_MESSAGE_DIALOG),
                                           owner, &DialogProc, reinterpret_cast<LPARAM>(&message));
  // A quit request ends the dialog without EndDialog, which leaves the owner disabled.
  if (ownerWasEnabled) ::EnableWindow(owner, TRUE);
  if (message.font) ::DeleteObject(message.font);
  if (result == -1) throw std::runtime_error("the message dialog cannot be created");
}

}  // namespace win32

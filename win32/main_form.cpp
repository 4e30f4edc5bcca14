#include "win32/main_form.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <cwchar>
#include <stdexcept>
#include <utility>

#include "form/hint.h"
#include "form/keys.h"
#include "form/layout.h"
#include "win32/window_rules.h"
#include "platform/wide_text_windows.h"
#include "win32/application.h"
#include "win32/control_ids.h"
#include "win32/density.h"
#include "win32/message_dialog.h"
#include "win32/resource_ids.h"
#include "win32/text.h"
#include "win32/window_object.h"

namespace win32 {
namespace {

using design::kLayout;

constexpr wchar_t kWindowClass[] = L"TMainForm";
constexpr UINT kExclamationSound = 0x30;

constexpr std::size_t kOpenButtonIndex = design::IndexOf(design::kOpenButton);
constexpr std::size_t kWriteButtonIndex = design::IndexOf(design::kWriteButton);
constexpr std::size_t kHintLabelIndex = design::IndexOf(design::kHintLabel);
constexpr int kWriteButtonId = ControlId(kWriteButtonIndex);
constexpr int kOpenButtonId = ControlId(kOpenButtonIndex);

// Puts the open dialog in the work area of the monitor of the window its
// lCustData names (the program's active one), at form::OpenDialogOrigin.
UINT_PTR CALLBACK PlaceOpenDialog(HWND child, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_NOTIFY) return 0;
  const auto* notify = reinterpret_cast<const OFNOTIFYW*>(lParam);
  if (notify->hdr.code != CDN_INITDONE) return 0;
  // The hook sees the dialog's inner template; the dialog is its parent.
  HWND dialog = ::GetParent(child);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  RECT outer{};
  HWND anchor = reinterpret_cast<HWND>(notify->lpOFN->lCustData);
  if (!::GetMonitorInfoW(::MonitorFromWindow(anchor, MONITOR_DEFAULTTOPRIMARY), &monitor) ||
      !::GetWindowRect(dialog, &outer)) {
    return 0;
  }
  const RECT& free = monitor.rcWork;
  const form::Point origin =
      form::OpenDialogOrigin({free.left, free.top, free.right - free.left, free.bottom - free.top},
                             outer.right - outer.left, outer.bottom - outer.top);
  ::SetWindowPos(dialog, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

// The design's window font, textHeight pixels high.
HFONT WindowFont(int textHeight) {
  return ::CreateFontW(-textHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       FromDesign(design::kWindow.fontName).c_str());
}

}  // namespace

TMainForm::TMainForm(TApplication& application)
    : form::MainForm(static_cast<form::View&>(*this)), application_(application) {
  // The dialog manager keeps the focus across activations and finds the
  // first Tab stop when no control has had it yet.
  RegisterWindowClass(kWindowClass, &TMainForm::WindowProc, FERROWICK_APPLICATION_ICON,
                      reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), DLGWINDOWEXTRA);
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  // Its size follows from the density of the screen it is made on, known
  // once it exists.
  window_ =
      ::CreateWindowExW(0, kWindowClass, FromDesign(design::kWindow.caption).c_str(), style, design::kWindow.left,
                        design::kWindow.top, 0, 0, application_.Handle(), nullptr, ::GetModuleHandleW(nullptr), this);
  if (!window_) throw std::runtime_error("the main window cannot be created");
  application_.SetMainWindow(window_);
  const int pixelsPerInch = WindowDensity(window_);
  textHeight_ = form::TextHeightAt(pixelsPerInch);
  font_ = WindowFont(textHeight_);
  CreateControls();
  LayOut(pixelsPerInch, {design::kWindow.left, design::kWindow.top});
  Created();
}

TMainForm::~TMainForm() {
  if (window_) ::DestroyWindow(window_);
  if (font_) ::DeleteObject(font_);
}

Placement TMainForm::PlacementOf(std::size_t index) const {
  const design::Component& part = kLayout[index];
  return {part.parent.empty() ? window_ : controls_[design::IndexOf(part.parent)].window,
          window_,
          index > 0 ? controls_[index - 1].window : nullptr,
          font_,
          textHeight_,
          form::Scaled(part.bounds, textHeight_),
          ControlId(index),
          index};
}

void TMainForm::CreateControls() {
  for (std::size_t index = 0; index < std::size(kLayout); ++index) {
    controls_[index] = AdapterFor(kLayout[index].kind).Create(kLayout[index], PlacementOf(index));
  }
}

void TMainForm::LayOut(int pixelsPerInch, POINT corner) {
  for (std::size_t index = 0; index < std::size(kLayout); ++index) {
    AdapterFor(kLayout[index].kind).Place(controls_[index], PlacementOf(index));
  }
  const SIZE client{form::Scaled(design::kWindow.clientWidth, textHeight_),
                    form::Scaled(design::kWindow.clientHeight, textHeight_)};
  const SIZE outer = OuterSize(window_, client, pixelsPerInch);
  ::SetWindowPos(window_, nullptr, corner.x, corner.y, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  // The frame the system draws may differ from the one reckoned (a system
  // that keeps it at another density): the client area is what must fit.
  RECT area{};
  if (!::IsIconic(window_) && ::GetClientRect(window_, &area) &&
      (area.right != client.cx || area.bottom != client.cy)) {
    ::SetWindowPos(window_, nullptr, 0, 0, outer.cx + client.cx - area.right, outer.cy + client.cy - area.bottom,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void TMainForm::ChangeDensity(int pixelsPerInch, POINT corner) {
  const int textHeight = form::TextHeightAt(pixelsPerInch);
  HFONT font = WindowFont(textHeight);
  // Without a font for the new density the window keeps its layout: the
  // system would otherwise draw its own font in controls sized for ours.
  if (!font) return;
  HFONT previous = std::exchange(font_, font);
  textHeight_ = textHeight;
  LayOut(pixelsPerInch, corner);
  // No control uses the previous font any more.
  ::DeleteObject(previous);
  ::RedrawWindow(window_, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void TMainForm::ShowMainForm(platform::StartupShowState state) {
  // The start-up sequence may have moved the hidden window onto a screen of
  // another density, which the system need not announce for a hidden window.
  if (const int pixelsPerInch = WindowDensity(window_); form::TextHeightAt(pixelsPerInch) != textHeight_) {
    RECT outer{};
    ::GetWindowRect(window_, &outer);
    ChangeDensity(pixelsPerInch, {outer.left, outer.top});
  }
  if (state == platform::StartupShowState::MinimizedNoActivate) {
    // Only the taskbar entry for now: FormShow and the window wait until the
    // user restores the application.
    application_.ShowEntry(true, [this] {
      FormShow();
      ::ShowWindow(window_, SW_SHOWNORMAL);
    });
    return;
  }
  application_.ShowEntry(false);
  FormShow();
  ::ShowWindow(window_, state == platform::StartupShowState::Maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  ::UpdateWindow(window_);
}

void TMainForm::SetCaption(std::string_view caption) { ::SetWindowTextW(window_, FromDesign(caption).c_str()); }

void TMainForm::ShowException(std::string_view text) {
  const ProgramModal modal(application_.Handle());
  ::MessageBoxW(application_.Handle(), FromDesign(text).c_str(), FromDesign(ApplicationTitle).c_str(),
                MB_OK | MB_ICONERROR);
}

std::optional<std::string> TMainForm::ExecuteOpenDialog(const std::string& fileName) {
  // Room for a long path; the dialog names a shorter one only.
  std::wstring file = platform::wide_text::WidePath(fileName).value_or(std::wstring());
  file.resize(std::max<std::size_t>(file.size() + 1, 32768), L'\0');
  const std::wstring filter =
      FromDesign(design::kOpenFilterName) + L'\0' + FromDesign(design::kOpenFilterPattern) + L'\0' + L'\0';
  const std::wstring defaultExtension = FromDesign(design::kOpenDefaultExtension);
  const ProgramModal modal(application_.Handle());
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = application_.Handle();
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrDefExt = defaultExtension.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ENABLESIZING | OFN_ENABLEHOOK;
  dialog.lpfnHook = &PlaceOpenDialog;
  dialog.lCustData = reinterpret_cast<LPARAM>(modal.Active() ? modal.Active() : window_);
  if (!::GetOpenFileNameW(&dialog)) return std::nullopt;
  file.resize(std::wcslen(file.c_str()));
  return platform::wide_text::Utf8Path(file);
}

// The beep is the only sound: the dialog itself plays none.
void TMainForm::Beep() { ::MessageBeep(kExclamationSound); }

void TMainForm::ShowMessage(std::string_view title, std::string_view text) {
  ShowErrorMessage(window_, FromDesign(title), FromDesign(text));
}

void TMainForm::RunMessageLoop() {
  MSG message{};
  for (;;) {
    if (!::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      Idle();
      ::WaitMessage();
      continue;
    }
    if (message.message == WM_QUIT) return;
    if (!TranslateDialogMessage(message)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }
}

void TMainForm::Idle() {
  // The default-button frame follows the focus, whichever way it moved.
  UpdateDefaultButton();
  POINT cursor{};
  std::string hint;
  if (::GetCursorPos(&cursor)) {
    HWND under = ::WindowFromPoint(cursor);
    if (under == window_ || ::IsChild(window_, under)) {
      POINT client = cursor;
      ::ScreenToClient(window_, &client);
      RECT area{};
      ::GetClientRect(window_, &area);
      const auto shown = [this](std::size_t index) { return ::IsWindowVisible(controls_[index].window) != FALSE; };
      if (::PtInRect(&area, client)) hint = form::HintUnder(ComponentAt({client.x, client.y}, textHeight_, shown));
    }
  }
  PointerHint(hint);
}

void TMainForm::SetHintText(std::string_view text) {
  HWND label = controls_[kHintLabelIndex].window;
  const std::wstring wide = FromDesign(text);
  ::SetWindowTextW(label, wide.c_str());
  FitLabel(label, wide, font_, form::LabelRoom(kHintLabelIndex, textHeight_));
}

bool TMainForm::TranslateDialogMessage(MSG& msg) {
  const bool enter =
      ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && msg.wParam == VK_RETURN) ||
      ((msg.message == WM_CHAR || msg.message == WM_SYSCHAR) && (msg.wParam == '\r' || msg.wParam == '\n'));
  if (enter && (msg.hwnd == window_ || ::IsChild(window_, msg.hwnd))) {
    if (!form::EnterMayClick(::GetKeyState(VK_SHIFT) < 0, ::GetKeyState(VK_CONTROL) < 0, ::GetKeyState(VK_MENU) < 0)) {
      return true;
    }
    UpdateDefaultButton();
  }
  return ::IsDialogMessageW(window_, &msg) != FALSE;
}

HWND TMainForm::ActiveButtonWindow() const {
  HWND focus = ::GetFocus();
  const bool onOpenButton = focus && focus == controls_[kOpenButtonIndex].window;
  return controls_[design::IndexOf(win32::ActiveButton(onOpenButton ? design::kOpenButton : ""))].window;
}

void TMainForm::UpdateDefaultButton() {
  HWND active = ActiveButtonWindow();
  for (const std::size_t index : {kOpenButtonIndex, kWriteButtonIndex}) {
    HWND button = controls_[index].window;
    const LONG_PTR wanted = button == active ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if ((::GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK) != wanted) {
      ::SendMessageW(button, BM_SETSTYLE, static_cast<WPARAM>(wanted), TRUE);
    }
  }
}

LRESULT CALLBACK TMainForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Until CreateWindowEx has returned the form does not know its window yet:
  // creation's own messages take the default course.
  auto* form = WindowObject<TMainForm>(window, message, lParam);
  if (!form || form->window_ != window) return ::DefWindowProcW(window, message, wParam, lParam);
  return form->Handle(message, wParam, lParam);
}

LRESULT TMainForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case DM_GETDEFID:
      return MAKELRESULT(::GetDlgCtrlID(ActiveButtonWindow()), DC_HASDEFID);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      // Labels, frames, check boxes and radio items: the window text colour on the button face.
      HDC dc = reinterpret_cast<HDC>(wParam);
      ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
      ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED || lParam == 0) {
        const int id = LOWORD(wParam);
        if (id == kOpenButtonId) {
          SetConfigFileNameButtonClick();
        } else if (id == kWriteButtonId || id == IDOK) {
          SaveConfigFileButtonClick();
        }
      }
      return 0;
    case WM_ENTERIDLE:
      // The message dialog, which this window owns, has handled every pending
      // message: the idle work goes on under it.
      if (wParam == MSGF_DIALOGBOX) Idle();
      return 0;
    case WM_SETCURSOR:
      // The pointer moved or clicked over this window while it is disabled:
      // the system swallows the mouse message, so nothing wakes the dialog's
      // loop. A message of no meaning does, and once it is handled the loop
      // sends its WM_ENTERIDLE.
      if (static_cast<short>(LOWORD(lParam)) == HTERROR) ::PostMessageW(window_, WM_NULL, 0, 0);
      break;
    case WM_SYSCOMMAND:
      // Minimizing the window minimizes the application: its taskbar entry stays.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        application_.Minimize();
        return 0;
      }
      break;
    case WM_DPICHANGED: {
      // The window is now on a screen of another density (moved there, or the
      // user changed the screen's scale): laid out for it afresh where the
      // system suggests, but sized by our layout, since the suggested size
      // only scales the old one, with rounding of its own.
      const auto& suggested = *reinterpret_cast<const RECT*>(lParam);
      ChangeDensity(HIWORD(wParam), {suggested.left, suggested.top});
      return 0;
    }
    case WM_CLOSE:
      // The termination request: the loop ends, and shutdown still needs the window.
      ::PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return ::DefDlgProcW(window_, message, wParam, lParam);
}

}  // namespace win32

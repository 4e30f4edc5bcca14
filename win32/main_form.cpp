#include "win32/main_form.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <cwchar>
#include <exception>
#include <stdexcept>

#include "config/config_file.h"
#include "platform/codepage.h"
#include "platform/errors.h"
#include "platform/locale.h"
#include "design/text_rules.h"
#include "win32/application.h"
#include "win32/control_ids.h"
#include "win32/message_dialog.h"
#include "win32/resource_ids.h"
#include "win32/text.h"
#include "win32/window_object.h"

namespace win32 {
namespace {

using design::Kind;
using design::kLayout;

constexpr wchar_t kWindowClass[] = L"TMainForm";
// Room the frame and its caption take inside a radio group.
constexpr int kRadioInnerLeft = 8;
constexpr int kRadioInnerRight = 4;
constexpr int kRadioInnerTop = 14;
constexpr int kRadioInnerBottom = 4;
constexpr int kThumbLength = 10;
constexpr UINT kExclamationSound = 0x30;

constexpr std::size_t kOpenButtonIndex = design::IndexOf(design::kOpenButton);
constexpr std::size_t kWriteButtonIndex = design::IndexOf(design::kWriteButton);
constexpr std::size_t kHintLabelIndex = design::IndexOf(design::kHintLabel);
constexpr int kWriteButtonId = ControlId(kWriteButtonIndex);
constexpr int kOpenButtonId = ControlId(kOpenButtonIndex);

// The name edit takes at most this many bytes of configuration text when the
// user types or pastes; a load may put a longer text there.
LRESULT CALLBACK NameEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR limit) {
  auto bytesAfterReplacing = [&](std::wstring_view inserted) {
    const std::wstring text = WindowText(edit);
    DWORD start = 0, end = 0;
    ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::wstring kept = text.substr(0, start) + text.substr(end);
    return Narrow(kConfigurationCodePage, kept).size() + Narrow(kConfigurationCodePage, inserted).size();
  };
  if (message == WM_CHAR && wParam >= 0x20) {
    const wchar_t typed = static_cast<wchar_t>(wParam);
    if (bytesAfterReplacing(std::wstring_view(&typed, 1)) > limit) return 0;
  } else if (message == WM_PASTE) {
    std::wstring pasted;
    if (::OpenClipboard(edit)) {
      if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
          pasted = chars;
          ::GlobalUnlock(data);
        }
      }
      ::CloseClipboard();
    }
    // One line, cut after the last whole character that still fits.
    pasted = pasted.substr(0, pasted.find_first_of(L"\r\n"));
    while (!pasted.empty() && bytesAfterReplacing(pasted) > limit) pasted.pop_back();
    ::SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pasted.c_str()));
    return 0;
  }
  return ::DefSubclassProc(edit, message, wParam, lParam);
}

// A group box holds its children as a frame does; what they report goes on to
// the window, which handles every control's notifications.
LRESULT CALLBACK GroupBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR window) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
      return ::SendMessageW(reinterpret_cast<HWND>(window), message, wParam, lParam);
    case WM_ERASEBKGND: {
      // The window clips its children, so nothing else paints under a frame.
      RECT area{};
      ::GetClientRect(box, &area);
      ::FillRect(reinterpret_cast<HDC>(wParam), &area, ::GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    default:
      return ::DefSubclassProc(box, message, wParam, lParam);
  }
}

// A label as wide as its text on one line, as far as its frame lets it show.
void FitLabel(HWND label, const std::wstring& text, HFONT font, int maxWidth) {
  HDC dc = ::GetDC(label);
  HGDIOBJ old = ::SelectObject(dc, font);
  SIZE extent{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  ::SelectObject(dc, old);
  ::ReleaseDC(label, dc);
  RECT rect{};
  ::GetWindowRect(label, &rect);
  ::SetWindowPos(label, nullptr, 0, 0, std::max<int>(1, std::min<int>(extent.cx, maxWidth)), rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::InvalidateRect(label, nullptr, TRUE);
}

// Where the open dialog goes: horizontally centred on the monitor of the
// program's active window, with a third of the free height above it.
struct DialogPlace {
  HWND anchor;
};

UINT_PTR CALLBACK PlaceOpenDialog(HWND child, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_NOTIFY) return 0;
  const auto* notify = reinterpret_cast<const OFNOTIFYW*>(lParam);
  if (notify->hdr.code != CDN_INITDONE) return 0;
  const auto* place = reinterpret_cast<const DialogPlace*>(notify->lpOFN->lCustData);
  // The hook sees the dialog's inner template; the dialog is its parent.
  HWND dialog = ::GetParent(child);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  RECT outer{};
  if (!::GetMonitorInfoW(::MonitorFromWindow(place->anchor, MONITOR_DEFAULTTOPRIMARY), &monitor) ||
      !::GetWindowRect(dialog, &outer)) {
    return 0;
  }
  const RECT& screen = monitor.rcMonitor;
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  const int left = screen.left + (screen.right - screen.left - width) / 2;
  const int top = screen.top + (screen.bottom - screen.top - height) / 3;
  ::SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

// The window font's height on this system: the design's at 96 pixels per
// inch, in proportion to the screen's pixels per inch.
int SystemTextHeight() {
  HDC screen = ::GetDC(nullptr);
  const int pixelsPerInch = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen) ::ReleaseDC(nullptr, screen);
  return pixelsPerInch > 0 ? ::MulDiv(design::kWindow.fontHeight, pixelsPerInch, 96) : design::kWindow.fontHeight;
}

void RegisterWindowClass(WNDPROC windowProc) {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hIcon = ::LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(FERROWICK_APPLICATION_ICON));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  if (!::RegisterClassExW(&windowClass)) throw std::runtime_error("the window class cannot be registered");
  registered = true;
}

}  // namespace

TMainForm::TMainForm(TApplication& application) : application_(application), textHeight_(SystemTextHeight()) {
  RegisterWindowClass(&TMainForm::WindowProc);
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  RECT outer{0, 0, Scaled(design::kWindow.clientWidth), Scaled(design::kWindow.clientHeight)};
  ::AdjustWindowRectEx(&outer, style, FALSE, 0);
  window_ = ::CreateWindowExW(0, kWindowClass, FromDesign(design::kWindow.caption).c_str(), style,
                              design::kWindow.left, design::kWindow.top, outer.right - outer.left,
                              outer.bottom - outer.top, application_.Handle(), nullptr, ::GetModuleHandleW(nullptr), this);
  if (!window_) throw std::runtime_error("the main window cannot be created");
  application_.SetMainWindow(window_);
  font_ = ::CreateFontW(-textHeight_, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                        FromDesign(design::kWindow.fontName).c_str());
  CreateControls();
  FormCreate();
}

TMainForm::~TMainForm() {
  if (window_) ::DestroyWindow(window_);
  if (font_) ::DeleteObject(font_);
}

RECT TMainForm::BoundsOf(std::size_t index) const {
  // Design places are relative to the parent group box; this is the place in
  // the window's client area.
  const design::Bounds own = Scaled(kLayout[index].bounds);
  RECT rect{own.left, own.top, own.left + own.width, own.top + own.height};
  if (!kLayout[index].parent.empty()) {
    const RECT parent = BoundsOf(design::IndexOf(kLayout[index].parent));
    ::OffsetRect(&rect, parent.left, parent.top);
  }
  return rect;
}

void TMainForm::CreateControls() {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  // Each new control goes to the bottom of its parent's stacking order, so
  // that the order of the design rows is the Tab order, as in a dialog.
  auto create = [&](HWND parent, const wchar_t* windowClass, const std::wstring& text, DWORD style, DWORD exStyle,
                    const design::Bounds& bounds, int id) {
    HWND control = ::CreateWindowExW(exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, bounds.left,
                                     bounds.top, bounds.width, bounds.height, parent,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (!control) throw std::runtime_error("a control cannot be created");
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    ::SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return control;
  };
  // A group box that holds controls: Tab walks into it, its children's
  // notifications reach the window.
  auto frame = [&](HWND parent, const std::wstring& caption, const design::Bounds& bounds, int id) {
    HWND box = create(parent, L"BUTTON", caption, BS_GROUPBOX | WS_GROUP | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
                      bounds, id);
    ::SetWindowSubclass(box, &GroupBoxProc, 1, reinterpret_cast<DWORD_PTR>(window_));
    return box;
  };

  for (std::size_t index = 0; index < std::size(kLayout); ++index) {
    const design::Component& part = kLayout[index];
    HWND parent = part.parent.empty() ? window_ : controls_[design::IndexOf(part.parent)];
    const design::Bounds bounds = Scaled(part.bounds);
    const int id = ControlId(index);
    const std::wstring caption = FromDesign(part.caption);
    const config::Setting* setting = part.setting ? &config::SettingOf(*part.setting) : nullptr;
    if (setting) layoutOfRow_[config::IndexOf(*part.setting)] = index;
    HWND control = nullptr;
    switch (part.kind) {
      case Kind::GroupBox:
        control = frame(parent, caption, bounds, id);
        break;
      case Kind::Label:
        control = create(parent, L"STATIC", caption, SS_LEFT | SS_NOPREFIX | WS_GROUP, 0, bounds, id);
        FitLabel(control, caption, font_, LabelRoom(index));
        break;
      case Kind::Edit:
        control =
            create(parent, L"EDIT", caption, ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE, bounds, id);
        if (setting) {
          ::SetWindowTextW(control, Widen(CP_UTF8, setting->designText).c_str());
          ::SetWindowSubclass(control, &NameEditProc, 1, static_cast<DWORD_PTR>(setting->max));
        }
        break;
      case Kind::UpDown:
        control = create(parent, UPDOWN_CLASSW, L"", UDS_SETBUDDYINT | UDS_ARROWKEYS, 0, bounds, id);
        ::SendMessageW(control, UDM_SETBUDDY, reinterpret_cast<WPARAM>(controls_[index - 1]), 0);
        ::SendMessageW(control, UDM_SETRANGE32, static_cast<WPARAM>(setting->min), setting->max);
        ::SendMessageW(control, UDM_SETPOS32, 0, setting->designValue);
        break;
      case Kind::CheckBox:
        control = create(parent, L"BUTTON", caption, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 0, bounds, id);
        ::SendMessageW(control, BM_SETCHECK, setting->designValue ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
      case Kind::RadioGroup: {
        control = frame(parent, caption, bounds, id);
        // Items fill the columns top to bottom, then left to right, sharing
        // the frame's inner width and the height below its caption.
        const int count = static_cast<int>(design::ItemCount(part));
        const int rows = (count + design::kRadioColumns - 1) / design::kRadioColumns;
        const int innerLeft = Scaled(kRadioInnerLeft);
        const int innerTop = Scaled(kRadioInnerTop);
        const int columnWidth = (bounds.width - innerLeft - Scaled(kRadioInnerRight)) / design::kRadioColumns;
        const int innerHeight = bounds.height - innerTop - Scaled(kRadioInnerBottom);
        for (int item = 0; item < count; ++item) {
          const int column = item / rows;
          const int row = item % rows;
          const int top = innerTop + innerHeight * row / rows;
          const int bottom = innerTop + innerHeight * (row + 1) / rows;
          const DWORD style = BS_AUTORADIOBUTTON | (item == 0 ? WS_GROUP | WS_TABSTOP : 0);
          radioItems_[index].push_back(create(control, L"BUTTON",
                                              FromDesign(part.items[static_cast<std::size_t>(item)]), style, 0,
                                              {innerLeft + column * columnWidth, top, columnWidth, bottom - top},
                                              RadioItemId(index, static_cast<std::size_t>(item))));
        }
        controls_[index] = control;
        SetValue(*part.setting, setting->designValue);
        continue;
      }
      case Kind::TrackBar:
        control = create(parent, TRACKBAR_CLASSW, L"",
                         TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS | TBS_FIXEDLENGTH | WS_TABSTOP | WS_GROUP, 0, bounds,
                         id);
        ::SendMessageW(control, TBM_SETRANGEMIN, FALSE, setting->min);
        ::SendMessageW(control, TBM_SETRANGEMAX, FALSE, setting->max);
        ::SendMessageW(control, TBM_SETLINESIZE, 0, design::kTrackBar.lineSize);
        ::SendMessageW(control, TBM_SETPAGESIZE, 0, design::kTrackBar.pageSize);
        ::SendMessageW(control, TBM_SETTICFREQ, static_cast<WPARAM>(design::kTrackBar.tickFrequency), 0);
        ::SendMessageW(control, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(Scaled(kThumbLength)), 0);
        ::SendMessageW(control, TBM_SETPOS, TRUE, setting->designValue);
        break;
      case Kind::Button:
        control = create(parent, L"BUTTON", caption,
                         (index == kWriteButtonIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | WS_GROUP, 0,
                         bounds, id);
        break;
    }
    controls_[index] = control;
  }
}

void TMainForm::FormCreate() { BaseCaption = WindowText(window_); }

void TMainForm::Move(std::int32_t left, std::int32_t top) {
  ::SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

POINT TMainForm::Position() const {
  RECT rect{};
  if (::IsIconic(window_)) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ::GetWindowPlacement(window_, &placement);
    rect = placement.rcNormalPosition;
  } else {
    ::GetWindowRect(window_, &rect);
  }
  return {rect.left, rect.top};
}

void TMainForm::ShowMainForm(platform::StartupShowState state) {
  if (state == platform::StartupShowState::MinimizedNoActivate) {
    // Only the taskbar entry for now: FormShow and the window wait until the
    // user restores the application.
    application_.ShowEntry(true, [this] {
      Guarded(&TMainForm::FormShow);
      ::ShowWindow(window_, SW_SHOWNORMAL);
    });
    return;
  }
  application_.ShowEntry(false);
  Guarded(&TMainForm::FormShow);
  ::ShowWindow(window_, state == platform::StartupShowState::Maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  ::UpdateWindow(window_);
}

void TMainForm::Guarded(void (TMainForm::*handler)()) {
  try {
    (this->*handler)();
  } catch (const std::exception& error) {
    ShowException(error);
  } catch (...) {
    ShowException(std::runtime_error("unknown error"));
  }
}

void TMainForm::ShowException(const std::exception& error) {
  const ProgramModal modal(application_.Handle());
  ::MessageBoxW(application_.Handle(), FromDesign(design::ExceptionText(error.what())).c_str(), application_.Title().c_str(),
                MB_OK | MB_ICONERROR);
}

void TMainForm::LoadConfigFile(const std::string& FileName) {
  ::SetWindowTextW(window_, (BaseCaption + L" - " + Widen(CP_UTF8, OpenDialog.FileName)).c_str());
  config::LoadConfigFile(FileName, *this, platform::DecimalSeparator());
}

void TMainForm::SaveConfigFile(const std::string& FileName, config::SaveMode mode, std::string_view PlayerName) {
  config::SaveConfigFile(FileName, mode, PlayerName, *this, platform::DecimalSeparator());
}

void TMainForm::FormShow() {
  if (!OpenDialog.FileName.empty()) {
    LoadConfigFile(OpenDialog.FileName);
  } else {
    SetConfigFileNameButtonClick();
  }
}

void TMainForm::SetConfigFileNameButtonClick() {
  // Room for a long path; the dialog names a shorter one only.
  std::wstring file = Widen(CP_UTF8, OpenDialog.FileName);
  file.resize(std::max<std::size_t>(file.size() + 1, 32768), L'\0');
  const std::wstring filter = FromDesign(design::kOpenFilterName) + L'\0' + FromDesign(design::kOpenFilterPattern) +
                              L'\0' + L'\0';
  const std::wstring defaultExtension = FromDesign(design::kOpenDefaultExtension);
  const ProgramModal modal(application_.Handle());
  DialogPlace place{modal.Active() ? modal.Active() : window_};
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
  dialog.lCustData = reinterpret_cast<LPARAM>(&place);
  if (!::GetOpenFileNameW(&dialog)) return;
  file.resize(std::wcslen(file.c_str()));
  OpenDialog.FileName = Narrow(CP_UTF8, file);
  LoadConfigFile(OpenDialog.FileName);
}

void TMainForm::SaveConfigFileButtonClick() {
  if (!OpenDialog.FileName.empty()) {
    SaveConfigFile(OpenDialog.FileName, config::SaveMode::Full);
    return;
  }
  ::MessageBeep(kExclamationSound);
  // The beep above is the only sound: the dialog itself plays none.
  ShowErrorMessage(window_, FromDesign(design::kMessageTitle), FromDesign(design::kNoConfigFileMessage),
                   [this] { Idle(); });
}

std::string TMainForm::HintAt(POINT client) const {
  // The last row whose place holds the point is the innermost component; the
  // first non-empty hint on the way up through its parents counts.
  std::size_t found = std::size(kLayout);
  for (std::size_t index = 0; index < std::size(kLayout); ++index) {
    const RECT rect = BoundsOf(index);
    if (::PtInRect(&rect, client) && ::IsWindowVisible(controls_[index])) found = index;
  }
  while (found < std::size(kLayout)) {
    if (!kLayout[found].hint.empty()) return std::string(design::GetLongHint(kLayout[found].hint));
    if (kLayout[found].parent.empty()) break;
    found = design::IndexOf(kLayout[found].parent);
  }
  return {};
}

void TMainForm::RememberFocus() {
  HWND focus = ::GetFocus();
  if (focus && ::IsChild(window_, focus)) lastFocus_ = focus;
}

void TMainForm::Idle() {
  // The default-button frame follows the focus, whichever way it moved; the
  // focus is kept for when the window is next activated, since disabling the
  // window for a dialog takes it away.
  UpdateDefaultButton();
  RememberFocus();
  POINT cursor{};
  std::string hint;
  if (::GetCursorPos(&cursor)) {
    HWND under = ::WindowFromPoint(cursor);
    if (under == window_ || ::IsChild(window_, under)) {
      POINT client = cursor;
      ::ScreenToClient(window_, &client);
      RECT area{};
      ::GetClientRect(window_, &area);
      if (::PtInRect(&area, client)) hint = HintAt(client);
    }
  }
  if (hint == hint_) return;
  hint_ = hint;
  DisplayHint();
}

void TMainForm::DisplayHint() {
  HWND label = controls_[kHintLabelIndex];
  const std::wstring text = FromDesign(design::GetLongHint(hint_));
  ::SetWindowTextW(label, text.c_str());
  FitLabel(label, text, font_, LabelRoom(kHintLabelIndex));
}

int TMainForm::Scaled(int length) const { return ::MulDiv(length, textHeight_, design::kWindow.fontHeight); }

design::Bounds TMainForm::Scaled(const design::Bounds& bounds) const {
  return {Scaled(bounds.left), Scaled(bounds.top), Scaled(bounds.width), Scaled(bounds.height)};
}

int TMainForm::LabelRoom(std::size_t index) const {
  // Up to the inner edge of the group box that holds the label.
  const design::Component& part = kLayout[index];
  if (part.parent.empty()) return Scaled(design::kWindow.clientWidth - part.bounds.left);
  return Scaled(kLayout[design::IndexOf(part.parent)].bounds.width - 2 - part.bounds.left);
}

bool TMainForm::TranslateDialogMessage(MSG& msg) {
  const bool enter = ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && msg.wParam == VK_RETURN) ||
                     ((msg.message == WM_CHAR || msg.message == WM_SYSCHAR) && (msg.wParam == '\r' || msg.wParam == '\n'));
  if (enter && (msg.hwnd == window_ || ::IsChild(window_, msg.hwnd))) {
    // Only Enter alone presses a button; with Shift, Ctrl or Alt it does nothing.
    const bool modified = ::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0;
    if (modified) return true;
    UpdateDefaultButton();
  }
  return ::IsDialogMessageW(window_, &msg) != FALSE;
}

HWND TMainForm::ActiveButton() const {
  // A focused button is the active one; from any other control Enter means the write button.
  HWND focus = ::GetFocus();
  return focus == controls_[kOpenButtonIndex] ? focus : controls_[kWriteButtonIndex];
}

void TMainForm::UpdateDefaultButton() {
  HWND active = ActiveButton();
  for (const std::size_t index : {kOpenButtonIndex, kWriteButtonIndex}) {
    HWND button = controls_[index];
    const LONG_PTR wanted = button == active ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if ((::GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK) != wanted) {
      ::SendMessageW(button, BM_SETSTYLE, static_cast<WPARAM>(wanted), TRUE);
    }
  }
}

std::int32_t TMainForm::Value(config::SettingId id) const {
  const std::size_t index = layoutOfRow_[config::IndexOf(id)];
  HWND control = controls_[index];
  switch (kLayout[index].kind) {
    case Kind::CheckBox:
      return ::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    case Kind::RadioGroup: {
      const auto& items = radioItems_[index];
      for (std::size_t item = 0; item < items.size(); ++item) {
        if (::SendMessageW(items[item], BM_GETCHECK, 0, 0) == BST_CHECKED) return static_cast<std::int32_t>(item);
      }
      return -1;
    }
    case Kind::UpDown: {
      // The position as the up-down reads it back from its edit, separators included.
      BOOL failed = FALSE;
      const LRESULT position = ::SendMessageW(control, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed));
      return static_cast<std::int16_t>(position);
    }
    case Kind::TrackBar:
      return static_cast<std::int32_t>(::SendMessageW(control, TBM_GETPOS, 0, 0));
    default:
      return 0;
  }
}

void TMainForm::SetValue(config::SettingId id, std::int32_t value) {
  const std::size_t index = layoutOfRow_[config::IndexOf(id)];
  HWND control = controls_[index];
  switch (kLayout[index].kind) {
    case Kind::CheckBox:
      ::SendMessageW(control, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    case Kind::RadioGroup: {
      const auto& items = radioItems_[index];
      for (std::size_t item = 0; item < items.size(); ++item) {
        const bool checked = value >= 0 && static_cast<std::size_t>(value) == item;
        ::SendMessageW(items[item], BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
      }
      break;
    }
    case Kind::UpDown:
      ::SendMessageW(control, UDM_SETPOS32, 0, static_cast<std::int16_t>(value));
      break;
    case Kind::TrackBar:
      ::SendMessageW(control, TBM_SETPOS, TRUE, value);
      break;
    default:
      break;
  }
}

std::string TMainForm::Text(config::SettingId id) const {
  return Narrow(kConfigurationCodePage, WindowText(ControlOf(id)));
}

void TMainForm::SetText(config::SettingId id, std::string_view text) {
  ::SetWindowTextW(ControlOf(id), Widen(kConfigurationCodePage, text).c_str());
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
      return MAKELRESULT(::GetDlgCtrlID(ActiveButton()), DC_HASDEFID);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      // Labels, frames, check boxes and radio items on the button-face colour.
      HDC dc = reinterpret_cast<HDC>(wParam);
      ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
      ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED || lParam == 0) {
        const int id = LOWORD(wParam);
        if (id == kOpenButtonId) {
          Guarded(&TMainForm::SetConfigFileNameButtonClick);
        } else if (id == kWriteButtonId || id == IDOK) {
          Guarded(&TMainForm::SaveConfigFileButtonClick);
        }
      }
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        RememberFocus();
        break;
      }
      // Activated again: the control that had the focus gets it back. The
      // first time no control has had it, so the first Tab stop takes it.
      if (lastFocus_ && ::IsWindow(lastFocus_) && ::IsWindowVisible(lastFocus_) && ::IsWindowEnabled(lastFocus_)) {
        ::SetFocus(lastFocus_);
      } else if (HWND first = ::GetNextDlgTabItem(window_, nullptr, FALSE)) {
        ::SetFocus(first);
        ::SendMessageW(first, EM_SETSEL, 0, -1);
      }
      return 0;
    case WM_SYSCOMMAND:
      // Minimizing the window minimizes the application: its taskbar entry stays.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        application_.Minimize();
        return 0;
      }
      break;
    case WM_CLOSE:
      // The termination request: the loop ends, and shutdown still needs the window.
      ::PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace win32

// Looks at the running editor from outside, as an accessibility tool would,
// and answers one question on standard output (UTF-8, one answer a line). The
// end-to-end tests ask it what the screen shows; components are named as in
// the window's design and found by the control identifier rule the editor uses.
//
//   probe text NAME          the component's text
//   probe rect NAME [ITEM]   screen rectangle "left top right bottom" of the
//                            component, or of its radio item ITEM (0-based)
//   probe client             screen rectangle of the main window's client area
//   probe focus              design name of the control with the keyboard focus
//                            ("NAME[ITEM]" for a radio item), "-" for none
//   probe tab-order          the design's Tab stops in order, a radio group as
//                            the item that carries its Tab stop, if any
//   probe default-button     the push buttons drawn with the default-button frame
//   probe windows            the editor's visible top-level windows, one a line:
//                            handle, class, rectangle, owner, enabled, title (tab-separated)
//   probe window HANDLE      that line for one top-level window of the editor's,
//                            shown or not
//   probe texts HANDLE       the texts of that window's child controls
//   probe active             the `windows` line of the editor's active window,
//                            the one that keys go to (a dialog while it is up)
//   probe monitor            screen rectangle of the monitor that holds the main window
//   probe state WHICH        how the main window or the application window
//                            (WHICH: main, application) is shown: hidden,
//                            minimized, maximized or normal
//   probe restore            restores the application as a click on its
//                            taskbar entry does
//   probe close              asks the main window to close as another program
//                            does (a posted WM_CLOSE, as taskkill without /F sends)
//   probe layout [PPI]       what does not fit, one a line, nothing when all
//                            does: a caption wider than its control (measured
//                            in the design font at PPI pixels per inch, by
//                            default the screen's), a spinner's edit that
//                            scrolls an end of its range out of view, or two
//                            controls of one parent that overlap where the
//                            design does not overlap them
//   probe places             the client area's size ("client W H"), then every
//                            component's and radio item's rectangle in the
//                            client area, "NAME left top right bottom" a line
//   probe change-density PPI sends the main window WM_DPICHANGED for PPI pixels
//                            per inch, as the system does when the window moves
//                            to a screen of that density, suggesting the
//                            window's present rectangle
//   probe insert HOW NAME TEXT   puts TEXT (UTF-8) into the component as
//                            another program could: HOW is replace-sel
//                            (EM_REPLACESEL at the caret), set-text (WM_SETTEXT)
//                            or paste (through the clipboard and WM_PASTE)
//
// Exit code 0 with an answer, 1 for a question it cannot answer, 2 when no
// editor window is there.

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "design/window.h"
#include "win32/control_ids.h"

namespace {

using design::Kind;
using design::kLayout;

constexpr UINT kTimeoutMs = 5000;

void Print(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

// The window's text as its own process answers WM_GETTEXT (an edit keeps its
// text to itself), with a timeout so that a hung editor fails the question.
std::string TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (!::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kTimeoutMs, &length)) return {};
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  ::SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                        kTimeoutMs, &copied);
  text.resize(copied);
  return Utf8(text);
}

std::string RectText(const RECT& rect) {
  char text[64];
  std::snprintf(text, sizeof text, "%ld %ld %ld %ld", rect.left, rect.top, rect.right, rect.bottom);
  return text;
}

std::string HandleText(HWND window) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)));
  return text;
}

// The descendant of parent with this control identifier.
HWND FindControl(HWND parent, int id) {
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  ::EnumChildWindows(
      parent,
      [](HWND child, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        if (::GetDlgCtrlID(child) != search->id) return TRUE;
        search->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::size_t IndexOfName(std::string_view name) {
  const std::size_t index = design::IndexOf(name);
  if (index == std::size(kLayout)) {
    std::fprintf(stderr, "no component named %.*s\n", static_cast<int>(name.size()), name.data());
    std::exit(1);
  }
  return index;
}

HWND ControlNamed(HWND main, std::string_view name) {
  HWND control = FindControl(main, win32::ControlId(IndexOfName(name)));
  if (!control) {
    std::fprintf(stderr, "no control for %.*s\n", static_cast<int>(name.size()), name.data());
    std::exit(1);
  }
  return control;
}

HWND RadioItem(HWND main, std::size_t index, std::size_t item) {
  return FindControl(main, win32::RadioItemId(index, item));
}

// The design name of one of the main window's controls; "-" for any other window.
std::string NameOf(HWND main, HWND control) {
  if (!control || !::IsChild(main, control)) return "-";
  const int id = ::GetDlgCtrlID(control);
  if (id >= win32::kFirstRadioItemId) {
    const auto offset = static_cast<std::size_t>(id - win32::kFirstRadioItemId);
    const std::size_t index = offset / 10;
    const std::size_t item = offset % 10;
    if (index < std::size(kLayout) && win32::RadioItemId(index, item) == id) {
      return std::string(kLayout[index].name) + "[" + std::to_string(item) + "]";
    }
  } else if (id >= win32::kFirstControlId) {
    const auto index = static_cast<std::size_t>(id - win32::kFirstControlId);
    if (index < std::size(kLayout)) return std::string(kLayout[index].name);
  }
  return "-";
}

bool TakesFocus(Kind kind) {
  switch (kind) {
    case Kind::Edit:
    case Kind::CheckBox:
    case Kind::RadioGroup:
    case Kind::TrackBar:
    case Kind::Button:
      return true;
    case Kind::GroupBox:
    case Kind::Label:
    case Kind::UpDown:
      return false;
  }
  return false;
}

// The rows in design order are the Tab order: a group box's children follow
// it; the stops are the rows that take the focus, a radio group by the item
// that carries its Tab stop.
void TabOrder(HWND main) {
  for (std::size_t index = 0; index < std::size(kLayout); ++index) {
    const design::Component& part = kLayout[index];
    if (!TakesFocus(part.kind)) continue;
    if (part.kind != Kind::RadioGroup) {
      Print(part.name);
      continue;
    }
    // The item that carries the Tab stop: the dialog manager lands on it even
    // when it is not checked, so only the checked one may carry it.
    for (std::size_t item = 0; item < design::ItemCount(part); ++item) {
      HWND button = RadioItem(main, index, item);
      if (button && (::GetWindowLongW(button, GWL_STYLE) & WS_TABSTOP)) {
        Print(std::string(part.name) + "[" + std::to_string(item) + "]");
      }
    }
  }
}

DWORD ProcessOf(HWND window) {
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  return process;
}

std::string WindowLine(HWND window) {
  wchar_t className[256] = {};
  ::GetClassNameW(window, className, 256);
  RECT rect{};
  ::GetWindowRect(window, &rect);
  return HandleText(window) + "\t" + Utf8(className) + "\t" + RectText(rect) + "\t" +
         HandleText(::GetWindow(window, GW_OWNER)) + "\t" + (::IsWindowEnabled(window) ? "enabled" : "disabled") +
         "\t" + TextOf(window);
}

void DefaultButtons(HWND main) {
  for (const design::Component& part : kLayout) {
    if (part.kind != Kind::Button) continue;
    const LONG_PTR style = ::GetWindowLongPtrW(ControlNamed(main, part.name), GWL_STYLE);
    if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) Print(part.name);
  }
}

void Windows(HWND main) {
  const DWORD process = ProcessOf(main);
  struct Listing {
    DWORD process;
    std::vector<HWND> windows;
  } listing{process, {}};
  ::EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* listing = reinterpret_cast<Listing*>(data);
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner == listing->process && ::IsWindowVisible(window)) listing->windows.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&listing));
  for (HWND window : listing.windows) Print(WindowLine(window));
}

void Texts(HWND window) {
  std::vector<HWND> children;
  ::EnumChildWindows(
      window,
      [](HWND child, LPARAM data) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  for (HWND child : children) Print(TextOf(child));
}

// The application window: the main window's owner, of the application's class.
HWND ApplicationOf(HWND main) {
  HWND owner = ::GetWindow(main, GW_OWNER);
  wchar_t className[256] = {};
  if (!owner || !::GetClassNameW(owner, className, 256) || std::wstring_view(className) != L"TApplication") {
    return nullptr;
  }
  return owner;
}

const char* ShowState(HWND window) {
  if (!::IsWindowVisible(window)) return "hidden";
  if (::IsIconic(window)) return "minimized";
  if (::IsZoomed(window)) return "maximized";
  return "normal";
}

// The window font as the design gives it, at pixelsPerInch.
HFONT DesignFont(int pixelsPerInch) {
  const int height = ::MulDiv(design::kWindow.fontHeight, pixelsPerInch, 96);
  const std::string_view face = design::kWindow.fontName;
  std::wstring wideFace(face.size(), L'\0');
  wideFace.resize(static_cast<std::size_t>(::MultiByteToWideChar(CP_UTF8, 0, face.data(), static_cast<int>(face.size()),
                                                                 wideFace.data(), static_cast<int>(wideFace.size()))));
  return ::CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, wideFace.c_str());
}

int ScreenDensity() {
  HDC screen = ::GetDC(nullptr);
  const int pixelsPerInch = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  return pixelsPerInch;
}

// A density and the design font at that density, selected into a screen
// device context for measuring text.
class Measure {
 public:
  explicit Measure(int pixelsPerInch)
      : pixelsPerInch_(pixelsPerInch),
        screen_(::GetDC(nullptr)),
        font_(DesignFont(pixelsPerInch)),
        old_(::SelectObject(screen_, font_)) {}
  ~Measure() {
    ::SelectObject(screen_, old_);
    ::DeleteObject(font_);
    ::ReleaseDC(nullptr, screen_);
  }
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;

  int Scaled(int length) const { return ::MulDiv(length, pixelsPerInch_, 96); }
  int Width(const std::wstring& text) const {
    SIZE size{};
    ::GetTextExtentPoint32W(screen_, text.data(), static_cast<int>(text.size()), &size);
    return static_cast<int>(size.cx);
  }

 private:
  int pixelsPerInch_;
  HDC screen_;
  HFONT font_;
  HGDIOBJ old_;
};

std::wstring WideText(HWND window) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

int ClientWidth(HWND control) {
  RECT rect{};
  ::GetClientRect(control, &rect);
  return rect.right - rect.left;
}

DWORD_PTR Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kTimeoutMs, &result);
  return result;
}

// Where the edit draws its first character with the caret put at `caret` and
// scrolled into view, as the user's keys put it there.
int FirstCharacterAt(HWND edit, WPARAM caret) {
  Send(edit, EM_SETSEL, caret, static_cast<LPARAM>(caret));
  Send(edit, EM_SCROLLCARET);
  return static_cast<short>(LOWORD(Send(edit, EM_POSFROMCHAR, 0)));
}

// The ends of the up-down's range (the design's) as its edit shows them, each
// one that the edit cannot show whole: with the caret after the last
// character, the first one has scrolled away. The position is put back.
std::vector<std::string> CutSpinnerEnds(HWND upDown, HWND edit, const config::Setting& row) {
  std::vector<std::string> cut;
  const auto position = static_cast<LPARAM>(Send(upDown, UDM_GETPOS32));
  for (const std::int32_t end : {row.min, row.max}) {
    Send(upDown, UDM_SETPOS32, 0, end);
    const std::string text = TextOf(edit);
    const int unscrolled = FirstCharacterAt(edit, 0);
    const int atEnd = FirstCharacterAt(edit, Send(edit, WM_GETTEXTLENGTH));
    FirstCharacterAt(edit, 0);
    if (atEnd != unscrolled) cut.push_back(text);
  }
  Send(upDown, UDM_SETPOS32, 0, position);
  return cut;
}

void Layout(HWND main, int pixelsPerInch) {
  const Measure measure(pixelsPerInch);
  // A check box's or radio item's text follows its box and a gap.
  const int checkRoom = ::GetSystemMetrics(SM_CXMENUCHECK) + measure.Scaled(4);
  auto tooWide = [](const std::string& name, int needed, int room) {
    if (needed > room) Print(name + " needs " + std::to_string(needed) + " has " + std::to_string(room));
  };

  struct Placed {
    std::string name;
    std::string parent;
    RECT rect;
    const design::Component* part;  // null for a radio item
  };
  std::vector<Placed> placed;
  for (std::size_t index = 0; index < std::size(kLayout); ++index) {
    const design::Component& part = kLayout[index];
    HWND control = ControlNamed(main, part.name);
    RECT rect{};
    ::GetWindowRect(control, &rect);
    const std::string name(part.name);
    placed.push_back({name, std::string(part.parent), rect, &part});
    const int caption = measure.Width(WideText(control));
    switch (part.kind) {
      case Kind::Label:
        tooWide(name, caption, ClientWidth(control));
        break;
      case Kind::Button:
        tooWide(name, caption, ClientWidth(control) - 2 * ::GetSystemMetrics(SM_CXEDGE) - 2);
        break;
      case Kind::CheckBox:
        tooWide(name, caption, ClientWidth(control) - checkRoom);
        break;
      case Kind::GroupBox:
        // The caption sits in the frame's top edge, indented on both sides.
        tooWide(name, caption, ClientWidth(control) - 2 * measure.Scaled(8));
        break;
      case Kind::RadioGroup:
        for (std::size_t item = 0; item < design::ItemCount(part); ++item) {
          HWND button = RadioItem(main, index, item);
          if (!button) continue;
          const std::string itemName = name + "[" + std::to_string(item) + "]";
          tooWide(itemName, measure.Width(WideText(button)), ClientWidth(button) - checkRoom);
          RECT itemRect{};
          ::GetWindowRect(button, &itemRect);
          placed.push_back({itemName, name + "[]", itemRect, nullptr});
        }
        break;
      case Kind::UpDown:
        for (const std::string& text :
             CutSpinnerEnds(control, ControlNamed(main, kLayout[index - 1].name), design::SettingOf(part))) {
          Print(std::string(kLayout[index - 1].name) + " cuts \"" + text + "\"");
        }
        break;
      case Kind::Edit:
      case Kind::TrackBar:
        break;
    }
  }
  auto designOverlap = [](const design::Component* a, const design::Component* b) {
    if (!a || !b) return false;
    return a->bounds.left < b->bounds.left + b->bounds.width && b->bounds.left < a->bounds.left + a->bounds.width &&
           a->bounds.top < b->bounds.top + b->bounds.height && b->bounds.top < a->bounds.top + a->bounds.height;
  };
  for (std::size_t a = 0; a < placed.size(); ++a) {
    for (std::size_t b = a + 1; b < placed.size(); ++b) {
      RECT common{};
      if (placed[a].parent == placed[b].parent && ::IntersectRect(&common, &placed[a].rect, &placed[b].rect) &&
          !designOverlap(placed[a].part, placed[b].part)) {
        Print(placed[a].name + " overlaps " + placed[b].name);
      }
    }
  }
}

// A window's rectangle in the main window's client area.
std::string ClientRectText(HWND main, HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  ::MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&rect), 2);
  return RectText(rect);
}

void Places(HWND main) {
  RECT client{};
  ::GetClientRect(main, &client);
  Print("client " + std::to_string(client.right) + " " + std::to_string(client.bottom));
  for (std::size_t index = 0; index < std::size(kLayout); ++index) {
    const design::Component& part = kLayout[index];
    const std::string name(part.name);
    Print(name + " " + ClientRectText(main, ControlNamed(main, part.name)));
    if (part.kind != Kind::RadioGroup) continue;
    for (std::size_t item = 0; item < design::ItemCount(part); ++item) {
      HWND button = RadioItem(main, index, item);
      Print(name + "[" + std::to_string(item) + "] " + (button ? ClientRectText(main, button) : "missing"));
    }
  }
}

// The message carries a pointer to the suggested rectangle, which Wine does
// not copy into the receiving process as it does for the messages it knows
// to hold pointers: the rectangle is written into the editor's memory.
// The suggestion is the window's present rectangle, whatever the density, so
// that the size the window takes can only be its own.
bool ChangeDensity(HWND main, int pixelsPerInch) {
  RECT suggested{};
  if (pixelsPerInch <= 0 || !::GetWindowRect(main, &suggested)) return false;
  HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, ProcessOf(main));
  if (!process) return false;
  void* remote = ::VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  DWORD_PTR result = 0;
  const WPARAM density = MAKEWPARAM(pixelsPerInch, pixelsPerInch);
  const bool sent = remote && ::WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr) &&
                    ::SendMessageTimeoutW(main, WM_DPICHANGED, density, reinterpret_cast<LPARAM>(remote),
                                          SMTO_ABORTIFHUNG, kTimeoutMs, &result) != 0;
  if (remote) ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  ::CloseHandle(process);
  return sent;
}

bool PutOnClipboard(const std::wstring& text) {
  if (!::OpenClipboard(nullptr)) return false;
  ::EmptyClipboard();
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  bool put = false;
  if (auto* chars = memory ? static_cast<wchar_t*>(::GlobalLock(memory)) : nullptr) {
    std::copy(text.c_str(), text.c_str() + text.size() + 1, chars);
    ::GlobalUnlock(memory);
    put = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  }
  ::CloseClipboard();
  return put;
}

bool Insert(HWND control, std::string_view how, const std::wstring& text) {
  DWORD_PTR result = 0;
  if (how == "replace-sel") {
    return ::SendMessageTimeoutW(control, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                                 kTimeoutMs, &result) != 0;
  }
  if (how == "set-text") {
    return ::SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                                 kTimeoutMs, &result) != 0;
  }
  if (how == "paste") {
    return PutOnClipboard(text) &&
           ::SendMessageTimeoutW(control, WM_PASTE, 0, 0, SMTO_ABORTIFHUNG, kTimeoutMs, &result) != 0;
  }
  return false;
}

int Usage() {
  std::fputs(
      "usage: probe text NAME | rect NAME [ITEM] | client | focus | tab-order | default-button | windows | "
      "window HANDLE | texts HANDLE | active | monitor | state main|application | restore | close | layout [PPI] | "
      "places | "
      "change-density PPI | insert HOW NAME TEXT\n",
      stderr);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  // Real pixels, as the editor (aware of the system's density) sees them.
  ::SetProcessDPIAware();
  if (argc < 2) return Usage();
  const std::string_view question = argv[1];
  HWND main = ::FindWindowW(L"TMainForm", nullptr);
  if (!main) {
    std::fputs("no editor window\n", stderr);
    return 2;
  }

  if (question == "text" && argc == 3) {
    Print(TextOf(ControlNamed(main, argv[2])));
  } else if (question == "rect" && (argc == 3 || argc == 4)) {
    HWND control = ControlNamed(main, argv[2]);
    if (argc == 4) {
      const std::size_t index = IndexOfName(argv[2]);
      const long item = std::strtol(argv[3], nullptr, 10);
      if (kLayout[index].kind != Kind::RadioGroup || item < 0 ||
          static_cast<std::size_t>(item) >= design::ItemCount(kLayout[index])) {
        return Usage();
      }
      control = RadioItem(main, index, static_cast<std::size_t>(item));
      if (!control) return 1;
    }
    RECT rect{};
    ::GetWindowRect(control, &rect);
    Print(RectText(rect));
  } else if (question == "client" && argc == 2) {
    RECT rect{};
    ::GetClientRect(main, &rect);
    ::MapWindowPoints(main, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    Print(RectText(rect));
  } else if (question == "focus" && argc == 2) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(main, nullptr), &info)) return 1;
    Print(NameOf(main, info.hwndFocus));
  } else if (question == "tab-order" && argc == 2) {
    TabOrder(main);
  } else if (question == "default-button" && argc == 2) {
    DefaultButtons(main);
  } else if (question == "windows" && argc == 2) {
    Windows(main);
  } else if ((question == "window" || question == "texts") && argc == 3) {
    HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::strtoull(argv[2], nullptr, 0)));
    if (!::IsWindow(window)) return 1;
    if (question == "texts") {
      Texts(window);
    } else {
      if (ProcessOf(window) != ProcessOf(main) || ::GetAncestor(window, GA_PARENT) != ::GetDesktopWindow()) return 1;
      Print(WindowLine(window));
    }
  } else if (question == "active" && argc == 2) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(main, nullptr), &info) || !info.hwndActive) return 1;
    Print(WindowLine(info.hwndActive));
  } else if (question == "monitor" && argc == 2) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!::GetMonitorInfoW(::MonitorFromWindow(main, MONITOR_DEFAULTTONEAREST), &info)) return 1;
    Print(RectText(info.rcMonitor));
  } else if (question == "state" && argc == 3) {
    const std::string_view which = argv[2];
    HWND window = which == "main" ? main : which == "application" ? ApplicationOf(main) : nullptr;
    if (!window) return 1;
    Print(ShowState(window));
  } else if (question == "layout" && (argc == 2 || argc == 3)) {
    const int pixelsPerInch = argc == 3 ? std::atoi(argv[2]) : ScreenDensity();
    if (pixelsPerInch <= 0) return Usage();
    Layout(main, pixelsPerInch);
  } else if (question == "places" && argc == 2) {
    Places(main);
  } else if (question == "change-density" && argc == 3) {
    if (!ChangeDensity(main, std::atoi(argv[2]))) return 1;
  } else if (question == "insert" && argc == 5) {
    // The text as typed, whatever the ANSI code page: from the wide command line.
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    const bool inserted = wide && count == 5 && Insert(ControlNamed(main, argv[3]), argv[2], wide[4]);
    ::LocalFree(wide);
    if (!inserted) return 1;
  } else if (question == "restore" && argc == 2) {
    HWND application = ApplicationOf(main);
    if (!application || !::PostMessageW(application, WM_SYSCOMMAND, SC_RESTORE, 0)) return 1;
  } else if (question == "close" && argc == 2) {
    if (!::PostMessageW(main, WM_CLOSE, 0, 0)) return 1;
  } else {
    return Usage();
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

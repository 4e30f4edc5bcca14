#include "win32/controls.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "form/name_field.h"
#include "form/controls.h"
#include "form/layout.h"
#include "win32/control_ids.h"
#include "win32/text.h"

namespace win32 {
namespace {

constexpr int kThumbLength = 10;

using design::SettingOf;

// Each new control goes to the bottom of its parent's stacking order, so that
// the order of the design rows is the Tab order, as in a dialog. Its place
// and font come afterwards, from its adapter's Place.
HWND CreateControl(HWND parent, const wchar_t* windowClass, const std::wstring& text, DWORD style, DWORD exStyle,
                   int id) {
  HWND control =
      ::CreateWindowExW(exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
  if (!control) throw std::runtime_error("a control cannot be created");
  ::SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return control;
}

HWND CreateControl(const Placement& at, const wchar_t* windowClass, const std::wstring& text, DWORD style,
                   DWORD exStyle = 0) {
  return CreateControl(at.parent, windowClass, text, style, exStyle, at.id);
}

// Moves a window to bounds in its parent and gives it the font; it is drawn
// again with the window as a whole.
void Put(HWND window, const design::Bounds& bounds, HFONT font) {
  ::SetWindowPos(window, nullptr, bounds.left, bounds.top, bounds.width, bounds.height, SWP_NOZORDER | SWP_NOACTIVATE);
  ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

// Gives a radio group's items their Tab stops by the form's rule, from what
// is checked now.
void UpdateRadioTabStops(HWND group) {
  std::vector<HWND> items;
  int selected = -1;
  for (HWND item = ::GetWindow(group, GW_CHILD); item; item = ::GetWindow(item, GW_HWNDNEXT)) {
    if ((::GetWindowLongW(item, GWL_STYLE) & BS_TYPEMASK) != BS_AUTORADIOBUTTON) continue;
    if (::SendMessageW(item, BM_GETCHECK, 0, 0) == BST_CHECKED) selected = static_cast<int>(items.size());
    items.push_back(item);
  }
  for (std::size_t item = 0; item < items.size(); ++item) {
    const LONG style = ::GetWindowLongW(items[item], GWL_STYLE);
    const bool stop = form::IsRadioTabStop(static_cast<int>(item), selected);
    ::SetWindowLongW(items[item], GWL_STYLE, stop ? style | WS_TABSTOP : style & ~WS_TABSTOP);
  }
}

// The position a spinner last held for certain: set, read from a whole number
// in its edit, or stepped by its arrows. Kept in the up-down's user data: the
// up-down itself reads an emptied edit as 0.
void RememberSpinnerPosition(HWND upDown, int position) { ::SetWindowLongPtrW(upDown, GWLP_USERDATA, position); }

int RememberedSpinnerPosition(HWND upDown) { return static_cast<int>(::GetWindowLongPtrW(upDown, GWLP_USERDATA)); }

// The whole number an up-down's edit shows, its thousands separators left
// out as the up-down itself reads it; nullopt for an empty edit or any other text.
std::optional<long long> WholeNumberIn(HWND edit) {
  wchar_t separator[8] = {};
  ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STHOUSAND, separator, 8);
  std::wstring digits;
  for (const wchar_t c : WindowText(edit)) {
    if (separator[0] == L'\0' || c != separator[0]) digits.push_back(c);
  }
  std::size_t at = digits.starts_with(L'-') ? 1 : 0;
  if (at == digits.size() || digits.size() - at > 10) return std::nullopt;
  long long value = 0;
  for (; at < digits.size(); ++at) {
    if (digits[at] < L'0' || digits[at] > L'9') return std::nullopt;
    value = value * 10 + (digits[at] - L'0');
  }
  return digits.starts_with(L'-') ? -value : value;
}

// A group box holds its children as a frame does; what they report goes on to
// the window, which handles every control's notifications.
LRESULT CALLBACK GroupBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR window) {
  switch (message) {
    case WM_COMMAND:
      // A click or an arrow key checked another radio item.
      if (HIWORD(wParam) == BN_CLICKED) UpdateRadioTabStops(box);
      return ::SendMessageW(reinterpret_cast<HWND>(window), message, wParam, lParam);
    case WM_VSCROLL:
      // An up-down's arrows stepped it: its edit shows the new position.
      if (lParam && LOWORD(wParam) == SB_THUMBPOSITION) {
        HWND upDown = reinterpret_cast<HWND>(lParam);
        HWND edit = reinterpret_cast<HWND>(::SendMessageW(upDown, UDM_GETBUDDY, 0, 0));
        if (const auto shown = WholeNumberIn(edit)) RememberSpinnerPosition(upDown, static_cast<int>(*shown));
      }
      return ::SendMessageW(reinterpret_cast<HWND>(window), message, wParam, lParam);
    case WM_NOTIFY:
    case WM_HSCROLL:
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

// A group box that holds controls: Tab walks into it, its children's
// notifications reach the window.
HWND CreateFrame(const Placement& at, const std::wstring& caption) {
  HWND box = CreateControl(at, L"BUTTON", caption, BS_GROUPBOX | WS_GROUP | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
  ::SetWindowSubclass(box, &GroupBoxProc, 1, reinterpret_cast<DWORD_PTR>(at.form));
  return box;
}

// The name field's edit: the field's rule and bytes, and whether the program
// itself is putting text in (which the rule does not hold).
struct NameEditState {
  form::NameField rule;
  bool puttingTextIn = false;
};

// The window property that finds an edit's NameEditState: only the name field has one.
constexpr wchar_t kNameFieldProperty[] = L"FerrowickNameField";

std::u16string_view Utf16(std::wstring_view text) {
  return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

void SetFieldText(HWND edit, NameEditState& field, std::u16string_view text) {
  field.puttingTextIn = true;
  ::SetWindowTextW(edit, std::wstring(text.begin(), text.end()).c_str());
  field.puttingTextIn = false;
}

// The edit may show text the field has not taken: the field takes what its
// rule lets in, and the edit shows that instead. A refused change puts back
// the text before it, with the selection from start to end.
void Hold(HWND edit, NameEditState& field, DWORD start, DWORD end) {
  const std::wstring shown = WindowText(edit);
  DWORD caret = 0;
  ::SendMessageW(edit, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
  const auto taken = field.rule.Take(Utf16(shown), caret);
  const std::u16string& held = taken ? taken->text : field.rule.Accepted();
  if (Utf16(shown) == held) return;
  SetFieldText(edit, field, held);
  if (taken) {
    ::SendMessageW(edit, EM_SETSEL, taken->cursor, taken->cursor);
  } else {
    ::SendMessageW(edit, EM_SETSEL, start, end);
  }
}

// The messages after which an edit may hold other text: typing and keys
// (Alt+Backspace undoes), characters another program sends, an input
// method's result, the clipboard, undo, and text set from anywhere.
bool MayChangeText(UINT message) {
  switch (message) {
    case WM_CHAR:
    case WM_UNICHAR:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_IME_CHAR:
    case WM_IME_COMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case EM_REPLACESEL:
    case WM_SETTEXT:
      return true;
    default:
      return false;
  }
}

// Every way text enters the name field (typing, an input method's result,
// pasting, undo, EM_REPLACESEL or WM_SETTEXT from anywhere) is held to the
// field's rule afterwards: what the rule refuses or cuts is put back at once.
// A single-line edit pastes only the first line, but keeps the line breaks of
// a text another program sets or puts in: the rule removes them.
LRESULT CALLBACK NameEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto& field = *reinterpret_cast<NameEditState*>(data);
  if (message == WM_NCDESTROY) {
    ::RemoveWindowSubclass(edit, &NameEditProc, 1);
    ::RemovePropW(edit, kNameFieldProperty);
    delete &field;
    return ::DefSubclassProc(edit, message, wParam, lParam);
  }
  if (field.puttingTextIn || !MayChangeText(message)) return ::DefSubclassProc(edit, message, wParam, lParam);
  DWORD start = 0, end = 0;
  ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const LRESULT result = ::DefSubclassProc(edit, message, wParam, lParam);
  Hold(edit, field, start, end);
  return result;
}

NameEditState* FieldOf(HWND edit) { return static_cast<NameEditState*>(::GetPropW(edit, kNameFieldProperty)); }

class GroupBoxAdapter final : public ControlAdapter {
 public:
  Control Create(const design::Component& part, const Placement& at) const override {
    return {CreateFrame(at, FromDesign(part.caption)), {}};
  }
};

class LabelAdapter final : public ControlAdapter {
 public:
  Control Create(const design::Component& part, const Placement& at) const override {
    return {CreateControl(at, L"STATIC", FromDesign(part.caption), SS_LEFT | SS_NOPREFIX | WS_GROUP), {}};
  }
  // As wide as the text it shows now (the hint label's changes) in the font.
  void Place(const Control& control, const Placement& at) const override {
    ControlAdapter::Place(control, at);
    FitLabel(control.window, WindowText(control.window), at.font, form::LabelRoom(at.index, at.textHeight));
  }
};

// The name field when the edit shows a text row; a plain edit (an up-down's
// display) otherwise.
class EditAdapter final : public ControlAdapter {
 public:
  Control Create(const design::Component& part, const Placement& at) const override {
    HWND edit =
        CreateControl(at, L"EDIT", FromDesign(part.caption), ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE);
    if (part.setting) {
      auto* field = new NameEditState{form::NameField(static_cast<std::size_t>(SettingOf(part).max))};
      ::SetPropW(edit, kNameFieldProperty, field);
      ::SetWindowSubclass(edit, &NameEditProc, 1, reinterpret_cast<DWORD_PTR>(field));
    }
    return {edit, {}};
  }
  std::string Text(const Control& control) const override {
    NameEditState* field = FieldOf(control.window);
    if (!field) return {};
    // A change no watched message announced is held to the rule as well.
    DWORD start = 0, end = 0;
    ::SendMessageW(control.window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    Hold(control.window, *field, start, end);
    return field->rule.Bytes();
  }
  void SetText(const Control& control, std::string_view text) const override {
    if (NameEditState* field = FieldOf(control.window)) SetFieldText(control.window, *field, field->rule.Load(text));
  }
};

// The narrower font a spinner's edit was given, which the edit owns: it goes
// when another replaces it and when the edit is destroyed.
constexpr wchar_t kNarrowFontProperty[] = L"ferrowick.narrow-font";
constexpr UINT_PTR kNarrowFontSubclass = 2;

LRESULT CALLBACK NarrowFontOwnerProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message != WM_NCDESTROY) return ::DefSubclassProc(edit, message, wParam, lParam);
  ::RemoveWindowSubclass(edit, &NarrowFontOwnerProc, kNarrowFontSubclass);
  const LRESULT result = ::DefSubclassProc(edit, message, wParam, lParam);
  if (HANDLE font = ::RemovePropW(edit, kNarrowFontProperty)) ::DeleteObject(font);
  return result;
}

// Gives the edit its font, which it owns when `owned`; a narrower font it
// owned before goes.
void GiveEditFont(HWND edit, HFONT font, bool owned) {
  ::SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  HANDLE previous = owned ? ::GetPropW(edit, kNarrowFontProperty) : ::RemovePropW(edit, kNarrowFontProperty);
  if (owned) {
    ::SetPropW(edit, kNarrowFontProperty, font);
    ::SetWindowSubclass(edit, &NarrowFontOwnerProc, kNarrowFontSubclass, 0);
  }
  if (previous && previous != font) ::DeleteObject(previous);
}

// The font's average character width: the unit of a LOGFONT's lfWidth.
int AverageWidth(HWND window, HFONT font) {
  HDC dc = ::GetDC(window);
  HGDIOBJ old = ::SelectObject(dc, font);
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  ::SelectObject(dc, old);
  ::ReleaseDC(window, dc);
  return static_cast<int>(metrics.tmAveCharWidth);
}

// How wide a text may be in edit before the edit scrolls it: its formatting
// rectangle, whose margins the edit takes from its font.
int TextRoom(HWND edit) {
  RECT text{};
  ::SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
  return static_cast<int>(text.right - text.left);
}

// A stand-in face may have wider digits than the design face, and the edit
// would cut the up-down's widest value: the edit then gets the window font
// with narrower letters, as far as form::NumericStretch finds it needs. The
// widest value is the wider of the range's ends as the up-down writes them
// into the edit; what the edit showed is put back.
void FitWidestValue(HWND upDown, HWND edit, HFONT font, const config::Setting& row) {
  const std::wstring shown = WindowText(edit);
  std::vector<std::wstring> ends;
  for (const std::int32_t end : {row.min, row.max}) {
    ::SendMessageW(upDown, UDM_SETPOS32, 0, end);
    ends.push_back(WindowText(edit));
  }
  ::SetWindowTextW(edit, shown.c_str());
  LOGFONTW narrower{};
  if (!::GetObjectW(font, sizeof narrower, &narrower)) return;
  const int averageWidth = AverageWidth(edit, font);
  form::NumericStretch([&](int stretch) {
    // Each stretch tried is given to the edit, since its room follows its
    // font and margins.
    HFONT tried = font;
    if (stretch != 100) {
      narrower.lfWidth = std::max(1, ::MulDiv(averageWidth, stretch, 100));
      if (HFONT created = ::CreateFontIndirectW(&narrower)) tried = created;
    }
    GiveEditFont(edit, tried, tried != font);
    // The font gave the edit its margins. With a narrowed font it keeps none:
    // the system narrows a font only in whole pixels of its average width,
    // and the pixels the margins free can spare the digits a whole step.
    if (tried != font) ::SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    int needed = 0;
    for (const std::wstring& text : ends) {
      needed = std::max<int>(needed, TextExtent(edit, tried, text, DT_SINGLELINE).cx);
    }
    return form::TextFit{needed, TextRoom(edit)};
  });
  // The rule settles on the stretch it measured last: the font the edit has.
}

class UpDownAdapter final : public ControlAdapter {
 public:
  Control Create(const design::Component& part, const Placement& at) const override {
    const config::Setting& row = SettingOf(part);
    HWND upDown = CreateControl(at, UPDOWN_CLASSW, L"", UDS_SETBUDDYINT | UDS_ARROWKEYS);
    ::SendMessageW(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(at.before), 0);
    ::SendMessageW(upDown, UDM_SETRANGE32, static_cast<WPARAM>(row.min), row.max);
    return {upDown, {}};
  }
  // Its edit, placed just before, gets the font that shows its widest value.
  void Place(const Control& control, const Placement& at) const override {
    ControlAdapter::Place(control, at);
    FitWidestValue(control.window, at.before, at.font, SettingOf(design::kLayout[at.index]));
  }
  // The position its edit shows, by the form's rule: an emptied or mistyped
  // edit leaves the last one.
  std::int32_t Value(const Control& control) const override {
    HWND edit = reinterpret_cast<HWND>(::SendMessageW(control.window, UDM_GETBUDDY, 0, 0));
    INT min = 0;
    INT max = 0;
    ::SendMessageW(control.window, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&min), reinterpret_cast<LPARAM>(&max));
    const int position =
        form::SpinnerPosition(WholeNumberIn(edit), RememberedSpinnerPosition(control.window), min, max);
    RememberSpinnerPosition(control.window, position);
    return static_cast<std::int16_t>(position);
  }
  void SetValue(const Control& control, std::int32_t value) const override {
    ::SendMessageW(control.window, UDM_SETPOS32, 0, static_cast<std::int16_t>(value));
    BOOL failed = FALSE;
    RememberSpinnerPosition(control.window, static_cast<int>(::SendMessageW(control.window, UDM_GETPOS32, 0,
                                                                            reinterpret_cast<LPARAM>(&failed))));
  }
};

class CheckBoxAdapter final : public ControlAdapter {
 public:
  Control Create(const design::Component& part, const Placement& at) const override {
    return {CreateControl(at, L"BUTTON", FromDesign(part.caption), BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP), {}};
  }
  std::int32_t Value(const Control& control) const override {
    return ::SendMessageW(control.window, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
  }
  void SetValue(const Control& control, std::int32_t value) const override {
    ::SendMessageW(control.window, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
  }
};

class RadioGroupAdapter final : public ControlAdapter {
 public:
  Control Create(const design::Component& part, const Placement& at) const override {
    Control group{CreateFrame(at, FromDesign(part.caption)), {}};
    for (std::size_t item = 0; item < design::ItemCount(part); ++item) {
      // Arrow keys move within the group; the Tab stop follows the selection.
      const DWORD style = BS_AUTORADIOBUTTON | (item == 0 ? WS_GROUP : 0);
      group.items.push_back(
          CreateControl(group.window, L"BUTTON", FromDesign(part.items[item]), style, 0, RadioItemId(at.index, item)));
    }
    return group;
  }
  void Place(const Control& control, const Placement& at) const override {
    ControlAdapter::Place(control, at);
    const int count = static_cast<int>(control.items.size());
    for (int item = 0; item < count; ++item) {
      Put(control.items[static_cast<std::size_t>(item)],
          form::RadioItemBounds(at.bounds.width, at.bounds.height, count, item, at.textHeight), at.font);
    }
  }
  std::int32_t Value(const Control& control) const override {
    for (std::size_t item = 0; item < control.items.size(); ++item) {
      if (::SendMessageW(control.items[item], BM_GETCHECK, 0, 0) == BST_CHECKED) return static_cast<std::int32_t>(item);
    }
    return -1;
  }
  void SetValue(const Control& control, std::int32_t value) const override {
    for (std::size_t item = 0; item < control.items.size(); ++item) {
      const bool checked = value >= 0 && static_cast<std::size_t>(value) == item;
      ::SendMessageW(control.items[item], BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    UpdateRadioTabStops(control.window);
  }
};

class TrackBarAdapter final : public ControlAdapter {
 public:
  Control Create(const design::Component& part, const Placement& at) const override {
    const config::Setting& row = SettingOf(part);
    HWND bar = CreateControl(at, TRACKBAR_CLASSW, L"",
                             TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS | TBS_FIXEDLENGTH | WS_TABSTOP | WS_GROUP);
    ::SendMessageW(bar, TBM_SETRANGEMIN, FALSE, row.min);
    ::SendMessageW(bar, TBM_SETRANGEMAX, FALSE, row.max);
    ::SendMessageW(bar, TBM_SETLINESIZE, 0, design::kTrackBar.lineSize);
    ::SendMessageW(bar, TBM_SETPAGESIZE, 0, design::kTrackBar.pageSize);
    ::SendMessageW(bar, TBM_SETTICFREQ, static_cast<WPARAM>(design::kTrackBar.tickFrequency), 0);
    return {bar, {}};
  }
  // The thumb grows with the layout.
  void Place(const Control& control, const Placement& at) const override {
    ControlAdapter::Place(control, at);
    ::SendMessageW(control.window, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(form::Scaled(kThumbLength, at.textHeight)),
                   0);
  }
  std::int32_t Value(const Control& control) const override {
    return static_cast<std::int32_t>(::SendMessageW(control.window, TBM_GETPOS, 0, 0));
  }
  void SetValue(const Control& control, std::int32_t value) const override {
    ::SendMessageW(control.window, TBM_SETPOS, TRUE, value);
  }
};

// The write button starts as the default button (Enter).
class ButtonAdapter final : public ControlAdapter {
 public:
  Control Create(const design::Component& part, const Placement& at) const override {
    const DWORD type = part.name == design::kWriteButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    return {CreateControl(at, L"BUTTON", FromDesign(part.caption), type | WS_TABSTOP | WS_GROUP), {}};
  }
};

}  // namespace

void ControlAdapter::Place(const Control& control, const Placement& at) const {
  Put(control.window, at.bounds, at.font);
}

const ControlAdapter& AdapterFor(design::Kind kind) {
  static const std::tuple<GroupBoxAdapter, LabelAdapter, EditAdapter, UpDownAdapter, CheckBoxAdapter, RadioGroupAdapter,
                          TrackBarAdapter, ButtonAdapter>
      adapters;
  return form::ForKind<ControlAdapter>(adapters, kind);
}

void FitLabel(HWND label, const std::wstring& text, HFONT font, int maxWidth) {
  const SIZE extent = TextExtent(label, font, text, DT_SINGLELINE);
  RECT rect{};
  ::GetWindowRect(label, &rect);
  ::SetWindowPos(label, nullptr, 0, 0, std::max<int>(1, std::min<int>(extent.cx, maxWidth)), rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::InvalidateRect(label, nullptr, TRUE);
}

}  // namespace win32

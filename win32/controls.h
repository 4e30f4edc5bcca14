#pragma once
// One adapter per kind of component in the window's design: how the Win32
// front end creates it from its design row, places it at a density and puts a
// setting's value in and takes it out. TMainForm walks design::kLayout and
// asks the adapter of each row's kind; nothing else in the window switches on
// the kind.

#include <windows.h>

#include <string>
#include <vector>

#include "design/window.h"
#include "form/view.h"

namespace win32 {

// A component's windows: the control, and a radio group's items by index.
struct Control {
  HWND window = nullptr;
  std::vector<HWND> items;
};

// Where and how a component is created.
struct Placement {
  HWND parent;  // the window or the group box that holds it
  HWND form;    // the main window, which handles every notification
  HWND before;  // the control of the row before (an up-down's edit)
  HFONT font;
  int textHeight;         // the window font's height at the window's density
  design::Bounds bounds;  // the design place, scaled, in the parent
  int id;                 // win32::ControlId of the row
  std::size_t index;      // the row in design::kLayout
};

class ControlAdapter : public form::SettingAdapter<const Control&> {
 public:
  // The component's windows; the window places them and puts a setting's
  // design value in.
  virtual Control Create(const design::Component& part, const Placement& at) const = 0;
  // Puts the component's windows at their places and gives them the font;
  // the window calls it after Create, and again to lay itself out anew.
  virtual void Place(const Control& control, const Placement& at) const;
};

const ControlAdapter& AdapterFor(design::Kind kind);

// A label as wide as its text on one line, as far as maxWidth lets it show.
void FitLabel(HWND label, const std::wstring& text, HFONT font, int maxWidth);

}  // namespace win32

#pragma once
// TMainForm for Windows: the editor's one window built with the standard
// controls from the design rows (design/window.h, one adapter per kind in
// win32/controls.h), as the view of the form core (form/main_form.h), which
// holds the handlers. Everything runs on the one GUI thread; errors inside a
// handler are shown by the exception display and never leave the handler.
// The window is laid out for the density of the screen it is on (the form's
// scaling rules, design sizes unchanged) when it is made and again whenever
// the system says that density changed (WM_DPICHANGED).

#include <windows.h>

#include <array>
#include <string>
#include <string_view>

#include "design/window.h"
#include "form/main_form.h"
#include "platform/process.h"
#include "win32/controls.h"

namespace win32 {

class TApplication;

class TMainForm : public form::AdaptedView<TMainForm>, public form::MainForm {
 public:
  // Builds the window hidden with its design values; FormCreate runs last.
  // The application owns the exception display and the open dialog.
  explicit TMainForm(TApplication& application);
  ~TMainForm() override;
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  HWND Handle() const { return window_; }

  // Applies the start-up show request: FormShow, then the window becomes
  // visible (minimized without activation: the application is minimized and
  // both wait until the user restores it).
  void ShowMainForm(platform::StartupShowState state);

  // Takes and handles messages until a quit request: the window's keyboard
  // navigation first, the idle work whenever the queue is empty.
  void RunMessageLoop();

  // form::View
  void SetCaption(std::string_view caption) override;
  void SetHintText(std::string_view text) override;
  std::optional<std::string> ExecuteOpenDialog(const std::string& fileName) override;
  void Beep() override;
  void ShowMessage(std::string_view title, std::string_view text) override;
  void ShowException(std::string_view text) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls();
  // Where row `index` goes at the present density.
  Placement PlacementOf(std::size_t index) const;
  // Places every control for textHeight_ and font_, then sizes the window so
  // that its client area is the design's, scaled, its outer top-left corner
  // at `corner`.
  void LayOut(int pixelsPerInch, POINT corner);
  // Lays the window out again for a screen of pixelsPerInch, in a new font,
  // with its outer top-left corner at `corner`.
  void ChangeDensity(int pixelsPerInch, POINT corner);
  // One pass of idle work: the default-button frame and the hint of the
  // control under the pointer.
  void Idle();
  // Keyboard navigation and the default button; true when msg was taken.
  bool TranslateDialogMessage(MSG& msg);
  // The button that Enter presses (ActiveButton in win32/window_rules.h).
  HWND ActiveButtonWindow() const;
  void UpdateDefaultButton();
  friend class form::AdaptedView<TMainForm>;
  const Control& ControlOf(config::SettingId id) const { return controls_[design::RowOf(id)]; }
  static const ControlAdapter& AdapterFor(design::Kind kind) { return win32::AdapterFor(kind); }

  TApplication& application_;
  HWND window_ = nullptr;
  // The window font's height at the present density, and the font.
  int textHeight_ = design::kWindow.fontHeight;
  HFONT font_ = nullptr;
  // One control per layout row.
  std::array<Control, std::size(design::kLayout)> controls_{};
};

}  // namespace win32

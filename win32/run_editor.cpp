#include "win32/run_editor.h"

#include <windows.h>

#include <commctrl.h>

#include <optional>

#include "startup/error_box_text.h"
#include "startup/startup_sequence.h"
#include "form/application_names.h"
#include "platform/process.h"
#include "win32/application.h"
#include "win32/editor_state_location.h"
#include "win32/main_form.h"
#include "win32/text.h"

namespace win32 {
namespace {

// The Win32 main window as the start-up sequence sees it.
design::Bounds Bounds(const RECT& rect) {
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

class Win32WindowPort final : public app::WindowPort {
 public:
  explicit Win32WindowPort(TMainForm& form) : form_(form) {}

  void MoveTo(std::int32_t left, std::int32_t top) override {
    ::SetWindowPos(form_.Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  std::int32_t Left() const override { return Outer().left; }
  std::int32_t Top() const override { return Outer().top; }
  std::vector<app::Screen> Screens() const override {
    std::vector<app::Screen> screens;
    ::EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
          MONITORINFO info{};
          info.cbSize = sizeof info;
          if (::GetMonitorInfoW(monitor, &info)) {
            reinterpret_cast<std::vector<app::Screen>*>(data)->push_back({Bounds(info.rcMonitor), Bounds(info.rcWork)});
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&screens));
    return screens;
  }
  app::Frame Frame() const override {
    RECT outer{};
    ::GetWindowRect(form_.Handle(), &outer);
    // The caption and the sizing frame above it.
    return {outer.right - outer.left, outer.bottom - outer.top,
            ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYFRAME)};
  }
  std::string& ConfigFileName() override { return form_.OpenDialog.FileName; }

 private:
  // The outer rectangle in screen pixels; minimized, the one it is restored to
  // (which the system keeps relative to the work area).
  RECT Outer() const {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (::IsIconic(form_.Handle()) && ::GetWindowPlacement(form_.Handle(), &placement)) {
      return placement.rcNormalPosition;
    }
    RECT outer{};
    ::GetWindowRect(form_.Handle(), &outer);
    return outer;
  }

  TMainForm& form_;
};

class Win32FrontEnd final : public app::FrontEnd {
 public:
  explicit Win32FrontEnd(std::wstring title) : title_(std::move(title)) {}

  app::WindowPort& CreateMainForm() override {
    application_.emplace(title_);
    form_.emplace(*application_);
    window_.emplace(*form_);
    return *window_;
  }

  void RequestTermination() override { ::PostQuitMessage(0); }

  // Shows the window as the starting program asked (FormShow first), then
  // takes and handles messages; the idle work runs whenever the queue is
  // empty. The pass that takes the quit request is the last.
  bool RunMainLoop() override {
    form_->ShowMainForm(platform::RequestedShowState());
    form_->RunMessageLoop();
    return true;
  }

  // No owner, modal to the task, the stop icon and one OK button.
  void ShowErrorBox(const std::string& text) override {
    ::MessageBoxW(nullptr, FromDesign(text).c_str(), FromDesign(app::kErrorBoxTitle).c_str(),
                  MB_OK | MB_ICONERROR | MB_TASKMODAL);
  }

 private:
  std::wstring title_;
  std::optional<TApplication> application_;
  std::optional<TMainForm> form_;
  std::optional<Win32WindowPort> window_;
};

}  // namespace

int RunEditor(const std::string& executable, const std::vector<std::string>& arguments) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
  ::InitCommonControlsEx(&controls);
  Win32FrontEnd frontEnd(FromDesign(form::ApplicationTitle(executable)));
  return app::RunStartupSequence(frontEnd, WindowsEditorStateLocation(executable), arguments);
}

}  // namespace win32

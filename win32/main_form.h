#pragma once
// TMainForm for Windows: the editor's one window built with the standard
// controls from the design rows (design/window.h), the settings table's
// controls for load and save, and the handlers. Everything runs on the one GUI
// thread; errors inside a handler are shown by the exception display and never
// leave the handler.

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_file.h"
#include "config/settings.h"
#include "design/window.h"
#include "platform/process.h"

namespace win32 {

class TApplication;

// The open-file dialog component: the path of the current configuration file.
struct TOpenDialog {
  std::string FileName;  // ANSI code-page bytes; empty: none chosen
};

class TMainForm : public config::SettingControls {
 public:
  // Builds the window hidden with its design values; FormCreate runs last.
  // The application owns the exception display and the open dialog.
  explicit TMainForm(TApplication& application);
  ~TMainForm() override;
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  HWND Handle() const { return window_; }

  TOpenDialog OpenDialog;
  std::wstring BaseCaption;

  // The outer top-left corner in screen pixels.
  void Move(std::int32_t left, std::int32_t top);
  POINT Position() const;

  // Applies the start-up show request: FormShow, then the window becomes
  // visible (minimized without activation: the application is minimized and
  // both wait until the user restores it).
  void ShowMainForm(platform::StartupShowState state);

  // One pass of idle work: the hint of the control under the pointer.
  void Idle();
  // Keyboard navigation and the default button; true when msg was taken.
  bool TranslateDialogMessage(MSG& msg);

  void LoadConfigFile(const std::string& FileName);
  // PlayerName counts only for the name-only save.
  void SaveConfigFile(const std::string& FileName, config::SaveMode mode, std::string_view PlayerName = {});

  void FormCreate();
  void FormShow();
  void DisplayHint();
  void SetConfigFileNameButtonClick();
  void SaveConfigFileButtonClick();

  // config::SettingControls
  std::int32_t Value(config::SettingId id) const override;
  void SetValue(config::SettingId id, std::int32_t value) override;
  std::string Text(config::SettingId id) const override;
  void SetText(config::SettingId id, std::string_view text) override;

  // The description line's current text (the long part of the current hint).
  const std::string& Hint() const { return hint_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls();
  void Guarded(void (TMainForm::*handler)());
  void ShowException(const std::exception& error);
  // The hint of the design component under this client point; empty when none.
  std::string HintAt(POINT client) const;
  RECT BoundsOf(std::size_t index) const;
  // A design length on this system: the layout grows with the window font
  // when that comes out at another height than designed.
  int Scaled(int length) const;
  design::Bounds Scaled(const design::Bounds& bounds) const;
  // The most a label can show before its group box's edge cuts it off.
  int LabelRoom(std::size_t index) const;
  // The button that Enter presses: the focused one, else the write button.
  HWND ActiveButton() const;
  void UpdateDefaultButton();
  // Notes the control with the focus, if it is one of this window's.
  void RememberFocus();
  HWND ControlOf(config::SettingId id) const { return controls_[layoutOfRow_[config::IndexOf(id)]]; }

  TApplication& application_;
  HWND window_ = nullptr;
  int textHeight_;
  HWND lastFocus_ = nullptr;
  HFONT font_ = nullptr;
  // One window per layout row; a radio group's items are in radioItems_.
  std::array<HWND, std::size(design::kLayout)> controls_{};
  std::array<std::vector<HWND>, std::size(design::kLayout)> radioItems_{};
  std::array<std::size_t, config::kSettingCount> layoutOfRow_{};
  std::string hint_;
};

}  // namespace win32

// The program entry of the Windows executable: the same fixed sequence as on
// Linux (create the window hidden, restore the editor state, command-line
// mode, the run loop, store the editor state), each step guarded by the
// program-level error box, which ends the run with exit code 1.

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <typeinfo>

#include "app/command_line_mode.h"
#include "app/editor_state_file.h"
#include "app/error_box_text.h"
#include "platform/codepage.h"
#include "platform/errors.h"
#include "platform/process.h"
#include "win32/application.h"
#include "win32/main_form.h"
#include "win32/text.h"

namespace {

using win32::TMainForm;

// The executable's file name without its folder, by characters of the code page.
std::string ModuleName(const std::string& path) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (platform::IsLeadByte(static_cast<unsigned char>(path[i]))) {
      ++i;
    } else if (path[i] == '\\' || path[i] == ':') {
      start = i + 1;
    }
  }
  return path.substr(start);
}

std::uint32_t ImageOffset(const void* code) {
  const auto base = reinterpret_cast<std::uintptr_t>(::GetModuleHandleW(nullptr));
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(code) - base);
}

// The program-level error box: no owner, modal to the task, the stop icon and
// one OK button. The text goes to standard error as well, for logs.
void ShowErrorBox(std::string_view className, std::string_view message, const void* stepCode) {
  const std::string text =
      app::ErrorBoxText(className, ModuleName(platform::ExecutablePath()), ImageOffset(stepCode), message);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  ::MessageBoxW(nullptr, win32::FromDesign(text).c_str(), L"アプリケーション エラー",
                MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

// Runs one step; whatever escapes it is shown by the error box: false then.
bool RunStep(const void* stepCode, const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const platform::Exception& error) {
    ShowErrorBox(error.className(), error.message(), stepCode);
  } catch (const std::exception& error) {
    ShowErrorBox(app::CurrentExceptionTypeName(), error.what(), stepCode);
  } catch (...) {
    ShowErrorBox(app::CurrentExceptionTypeName(), "", stepCode);
  }
  return false;
}

template <typename Function>
const void* CodeOf(Function* function) {
  return reinterpret_cast<const void*>(function);
}

void CreateMainForm(std::optional<win32::TApplication>& application, std::optional<TMainForm>& form,
                    const std::string& executable) {
  application.emplace(win32::Widen(CP_ACP, platform::ApplicationTitle(executable)));
  form.emplace(*application);
}

void LoadEditorState(TMainForm& form, const std::string& stateFile) {
  const app::EditorState state = app::ReadEditorState(stateFile);
  // Exactly where it was left: no centring, nothing pulls it back on screen.
  form.Move(state.left, state.top);
  form.OpenDialog.FileName = state.fileName;
}

void ProcessCommandLine(TMainForm& form) {
  const auto commandLine = platform::SystemCommandLine();
  app::RunCommandLineMode(
      form.OpenDialog.FileName, platform::SplitCommandLine(commandLine.value_or("")),
      [&form](const std::string& fileName, const std::string& name) { form.SaveConfigFile(fileName, name); },
      [] { ::PostQuitMessage(0); });
}

// Shows the window (FormShow first), then takes and handles messages; the
// idle work runs whenever the queue is empty. At least one pass runs, also
// after an early termination request; the pass that takes the quit request is
// the last.
void RunMainLoop(TMainForm& form) {
  form.ShowMainForm(platform::RequestedShowState());
  MSG message{};
  for (;;) {
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return;
      if (!form.TranslateDialogMessage(message)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
      }
    }
    form.Idle();
    ::WaitMessage();
  }
}

void SaveEditorState(const TMainForm& form, const std::string& stateFile) {
  const POINT position = form.Position();
  app::WriteEditorState(stateFile, {position.x, position.y, form.OpenDialog.FileName});
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
  ::InitCommonControlsEx(&controls);
  const std::string executable = platform::ExecutablePath();
  const std::string stateFile = platform::EditorStateFileName(executable);

  std::optional<win32::TApplication> application;
  std::optional<TMainForm> form;
  if (!RunStep(CodeOf(&CreateMainForm), [&] { CreateMainForm(application, form, executable); })) return 1;
  if (!RunStep(CodeOf(&LoadEditorState), [&] { LoadEditorState(*form, stateFile); })) return 1;
  if (!RunStep(CodeOf(&ProcessCommandLine), [&] { ProcessCommandLine(*form); })) return 1;
  if (!RunStep(CodeOf(&RunMainLoop), [&] { RunMainLoop(*form); })) return 1;
  if (!RunStep(CodeOf(&SaveEditorState), [&] { SaveEditorState(*form, stateFile); })) return 1;
  return 0;
}

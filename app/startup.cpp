#include "app/startup.h"

#include <cstdio>
#include <string>
#include <vector>

#include <QApplication>

#include "app/command_line.h"
#include "app/display.h"
#include "app/editor_state.h"
#include "app/error_box.h"
#include "platform/errors.h"
#include "platform/process.h"
#include "ui/application.h"
#include "ui/main.h"

namespace app {
namespace {

std::string BaseName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Runs one step of the sequence; an error it raises is shown by the error box,
// positioned at the step, and the caller ends the run.
template <typename Step>
bool RunStep(const void* stepCode, Step&& step) {
  try {
    step();
    return true;
  } catch (const platform::Exception& error) {
    ShowErrorBox(error, ImageOffset(stepCode));
    return false;
  }
}

using CommandLineStep = void(TMainForm&, const std::vector<std::string>&);

template <typename Function>
const void* CodeOf(Function* function) {
  return reinterpret_cast<const void*>(function);
}

// X11 carries no start-up show request (Normal there); the other states are
// kept for a window system that has one.
void ShowMainWindow(TMainForm& form, platform::StartupShowState state) {
  switch (state) {
    case platform::StartupShowState::Maximized:
      form.setWindowState(form.windowState() | Qt::WindowMaximized);
      break;
    case platform::StartupShowState::MinimizedNoActivate:
      form.setAttribute(Qt::WA_ShowWithoutActivating);
      form.setWindowState(form.windowState() | Qt::WindowMinimized);
      break;
    case platform::StartupShowState::Normal:
      break;
  }
  form.ShowMainForm();
}

}  // namespace

int RunEditor(int argc, char** argv) {
  const std::string executable = platform::ExecutablePath();
  if (const auto reason = PrepareDisplay()) {
    std::fprintf(stderr, "%s: %s\n", BaseName(executable).c_str(), reason->c_str());
    return 1;
  }

  // Qt sees the program's name only, so it never takes one of its own options
  // out of the player name.
  static char fallbackName[] = "ferrowick-config";
  char* qtArgv[] = {argc > 0 ? argv[0] : fallbackName, nullptr};
  int qtArgc = 1;
  QApplication application(qtArgc, qtArgv);
  ui::ConfigureApplication();
  auto& editor = ui::Application::Instance();
  // Kept on our application object: Qt would append its display name to every
  // window caption.
  editor.SetTitle(QString::fromStdString(platform::ApplicationTitle(executable)));

  TMainForm form;
  const std::string stateFile = platform::EditorStateFileName(executable);

  if (!RunStep(CodeOf(&LoadEditorState), [&] { LoadEditorState(form, stateFile); })) return 1;

  const auto arguments = PlayerNameArguments(argc, argv);
  if (!RunStep(CodeOf<CommandLineStep>(&ProcessCommandLine), [&] { ProcessCommandLine(form, arguments); })) {
    return 1;
  }

  // Also after an early termination request: the window is shown and loaded
  // once, and the loop makes at least one pass.
  ShowMainWindow(form, platform::RequestedShowState());
  editor.Run();

  if (!RunStep(CodeOf(&SaveEditorState), [&] { SaveEditorState(form, stateFile); })) return 1;
  return 0;
}

}  // namespace app

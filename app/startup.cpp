#include "app/startup.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>

#include "app/command_line.h"
#include "app/display.h"
#include "app/editor_state.h"
#include "app/error_box.h"
#include "app/termination_signals.h"
#include "app/unattended_run.h"
#include "platform/errors.h"
#include "platform/process.h"
#include "ui/application.h"
#include "ui/main.h"

namespace app {
namespace {

using CommandLineStep = void(TMainForm&, const std::vector<std::string>&);

template <typename Function>
const void* CodeOf(Function* function) {
  return reinterpret_cast<const void*>(function);
}

// The main window, hidden, with its design values.
void CreateMainForm(std::optional<TMainForm>& form) { form.emplace(); }

// Showing the window runs FormShow, which loads the remembered file; X11 asks
// for no particular way of showing the first window, so it opens normally.
// Then the loop, which makes at least one pass, also after an early
// termination request. Where nobody could ever end the loop, it does not run:
// false, after printing why.
bool RunMainLoop(TMainForm& form, const std::string& programName) {
  form.ShowMainForm();
  auto& application = ui::Application::Instance();
  const bool terminationPending = application.TerminateRequested() || TerminationSignals::Caught();
  if (const auto why = WhyNobodyCouldEndTheRun(form, terminationPending)) {
    std::fprintf(stderr, "%s: %s\n", programName.c_str(), why->c_str());
    return false;
  }
  application.Run();
  return true;
}

}  // namespace

int RunEditor(int argc, char** argv) {
  // Before anything else: a signal from here on ends the run in order.
  TerminationSignals terminationSignals;
  const std::string executable = platform::ExecutablePath();
  const std::string programName(platform::FileNameOf(executable));
  PreparedDisplay display = PrepareDisplay();
  if (display.failure) {
    std::fprintf(stderr, "%s: %s\n", programName.c_str(), display.failure->c_str());
    return 1;
  }

  // Qt sees the program's name only, so it never takes one of its own options
  // out of the player name.
  static char fallbackName[] = "ferrowick-config";
  char* qtArgv[] = {argc > 0 ? argv[0] : fallbackName, nullptr};
  int qtArgc = 1;
  QApplication application(qtArgc, qtArgv);
  display.probe.reset();  // Qt holds its own connection now
  terminationSignals.EndRunOnSignal();
  ui::ConfigureApplication();
  // Kept on our application object: Qt would append its display name to every
  // window caption.
  ui::Application::Instance().SetTitle(QString::fromStdString(platform::ApplicationTitle(executable)));

  // Every step runs guarded: whatever escapes one (handlers show their own
  // errors) ends the run through the error box with exit code 1, never with an
  // abort.
  std::optional<TMainForm> form;
  if (!RunStep(CodeOf(&CreateMainForm), [&] { CreateMainForm(form); })) return 1;
  const std::string stateFile = EditorStateFile();

  if (!RunStep(CodeOf(&LoadEditorState), [&] { LoadEditorState(*form, stateFile); })) return 1;
  if (!RunStep(CodeOf<CommandLineStep>(&ProcessCommandLine),
               [&] { ProcessCommandLine(*form, PlayerNameArguments(argc, argv)); })) {
    return 1;
  }
  bool looped = false;
  if (!RunStep(CodeOf(&RunMainLoop), [&] { looped = RunMainLoop(*form, programName); }) || !looped) {
    return 1;
  }
  if (!RunStep(CodeOf(&SaveEditorState), [&] { SaveEditorState(*form, stateFile); })) return 1;
  return 0;
}

}  // namespace app

#include "startup/startup_sequence.h"

#include <cstdio>
#include <exception>

#include "startup/command_line.h"
#include "startup/editor_state_file.h"
#include "startup/error_box_text.h"
#include "startup/startup_steps.h"
#include "config/config_file.h"
#include "platform/errors.h"
#include "platform/process.h"

namespace app {
namespace {

template <typename Function>
const void* CodeOf(Function* function) {
  return reinterpret_cast<const void*>(function);
}

void ReportError(std::string_view className, std::string_view message, const void* stepCode,
                 const std::function<void(const std::string&)>& showErrorBox) {
  const std::string module(platform::FileNameOf(platform::ExecutablePath()));
  const std::string text = ErrorBoxText(className, module, platform::ImageOffset(stepCode), message);
  // Also for logs, and for runs that nobody watches.
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  showErrorBox(text);
}

// The steps by name: each one's code is the position the error box reports.
void CreateMainForm(FrontEnd& frontEnd, WindowPort*& window) { window = &frontEnd.CreateMainForm(); }

void ProcessCommandLine(FrontEnd& frontEnd, WindowPort& window, const std::vector<std::string>& arguments,
                        bool& terminating) {
  RunCommandLineMode(
      window.ConfigFileName(), arguments,
      [](const std::string& fileName, const std::string& name) { config::SavePlayerName(fileName, name); },
      [&frontEnd, &terminating] {
        terminating = true;
        frontEnd.RequestTermination();
      });
}

// Moves the window where the user can reach it when no part of its title bar
// is on a screen (ReachablePlace); before the window is shown for use.
void KeepWithinReach(WindowPort& window) {
  const form::Point place = app::ReachablePlace({window.Left(), window.Top()}, window.Frame(), window.Screens());
  if (place.x != window.Left() || place.y != window.Top()) window.MoveTo(place.x, place.y);
}

void RunMainLoop(FrontEnd& frontEnd, bool& looped) { looped = frontEnd.RunMainLoop(); }

}  // namespace

void LoadEditorState(WindowPort& window, const std::string& stateFile) {
  const EditorState state = ReadEditorState(stateFile);
  window.MoveTo(state.left, state.top);
  window.ConfigFileName() = state.fileName;
}

void SaveEditorState(WindowPort& window, const EditorStateLocation& stateFile) {
  if (stateFile.createFolder) stateFile.createFolder(stateFile.path);
  WriteEditorState(stateFile.path, {window.Left(), window.Top(), window.ConfigFileName()});
}

bool RunStep(const void* stepCode, const std::function<void()>& step,
             const std::function<void(const std::string& text)>& showErrorBox) {
  try {
    step();
    return true;
  } catch (const platform::Exception& error) {
    ReportError(error.className(), error.message(), stepCode, showErrorBox);
  } catch (const std::exception& error) {
    // Running out of memory, or a library's own error: still the box and exit
    // code 1, never an abort that leaves the user without a word.
    ReportError(CurrentExceptionTypeName(), error.what(), stepCode, showErrorBox);
  } catch (...) {
    ReportError(CurrentExceptionTypeName(), "", stepCode, showErrorBox);
  }
  return false;
}

int RunStartupSequence(FrontEnd& frontEnd, const EditorStateLocation& stateFile,
                       const std::vector<std::string>& arguments) {
  const auto showErrorBox = [&frontEnd](const std::string& text) { frontEnd.ShowErrorBox(text); };
  auto run = [&](const void* stepCode, const std::function<void()>& step) {
    return RunStep(stepCode, step, showErrorBox);
  };
  WindowPort* window = nullptr;
  if (!run(CodeOf(&CreateMainForm), [&] { CreateMainForm(frontEnd, window); })) return 1;
  if (!run(CodeOf(&LoadEditorState), [&] { LoadEditorState(*window, stateFile.path); })) return 1;
  bool terminating = false;
  if (!run(CodeOf(&ProcessCommandLine), [&] { ProcessCommandLine(frontEnd, *window, arguments, terminating); })) {
    return 1;
  }
  // Command-line mode ends without anyone seeing the window: its place stays
  // as remembered.
  if (!terminating && !run(CodeOf(&KeepWithinReach), [&] { KeepWithinReach(*window); })) return 1;
  bool looped = false;
  if (!run(CodeOf(&RunMainLoop), [&] { RunMainLoop(frontEnd, looped); }) || !looped) return 1;
  if (!run(CodeOf(&SaveEditorState), [&] { SaveEditorState(*window, stateFile); })) return 1;
  return 0;
}

}  // namespace app

#include "qt/run_editor.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>

#include "startup/startup_sequence.h"
#include "startup/unattended_run.h"
#include "linux/display.h"
#include "linux/editor_state_location.h"
#include "linux/player_name_arguments.h"
#include "qt/window_port.h"
#include "qt/error_box.h"
#include "qt/application_setup.h"
#include "qt/signal_loop.h"
#include "platform/font_faces.h"
#include "platform/process.h"
#include "qt/application.h"
#include "qt/main_window.h"

namespace qt {
namespace {

// What the start-up sequence takes from Qt.
class QtFrontEnd final : public app::FrontEnd {
 public:
  explicit QtFrontEnd(std::string programName) : programName_(std::move(programName)) {}

  app::WindowPort& CreateMainForm() override {
    form_.emplace();
    window_.emplace(*form_);
    return *window_;
  }

  void RequestTermination() override { qt::Application::Instance().Terminate(); }

  // Showing the window runs FormShow, which loads the remembered file; X11 asks
  // for no particular way of showing the first window, so it opens normally.
  // Where nobody could ever end the loop, it does not run: false, after
  // printing why.
  bool RunMainLoop() override {
    form_->ShowMainForm();
    auto& application = qt::Application::Instance();
    const bool terminationPending = application.TerminateRequested() || app::TerminationSignals::Caught();
    if (const auto why =
            app::WhyNobodyCouldEndTheRun(form_->UnseenPlatform(), form_->OpenDialog.FileName, terminationPending)) {
      std::fprintf(stderr, "%s: %s\n", programName_.c_str(), why->c_str());
      return false;
    }
    application.Run();
    return true;
  }

  void ShowErrorBox(const std::string& text) override { qt::ShowErrorBox(text); }

 private:
  std::string programName_;
  std::optional<TMainForm> form_;
  std::optional<QtWindowPort> window_;
};

}  // namespace

void RunEditor(int argc, char** argv, app::TerminationSignals& terminationSignals) {
  const std::string executable = platform::ExecutablePath();
  const std::string programName(platform::FileNameOf(executable));
  const auto stateFile = app::EditorStateFile();
  if (!stateFile) {
    std::fprintf(stderr, "%s: %s\n", programName.c_str(), app::kNoStateFolderMessage);
    platform::EndProcess(1);
  }
  app::PreparedDisplay display = app::PrepareDisplay();
  if (display.failure) {
    std::fprintf(stderr, "%s: %s\n", programName.c_str(), display.failure->c_str());
    platform::EndProcess(1);
  }

#ifdef FERROWICK_PORTABLE
  // The portable download carries a Japanese face for systems without one, in
  // fonts/ beside the programs: fontconfig learns of it before Qt lists fonts.
  const std::string folder = executable.substr(0, executable.size() - programName.size());
  platform::AddApplicationFonts(folder + "fonts", folder + "fonts/fonts.conf");
#endif

  // Qt sees the program's name only, so it never takes one of its own options
  // out of the player name.
  static char fallbackName[] = "ferrowick-config";
  char* qtArgv[] = {argc > 0 ? argv[0] : fallbackName, nullptr};
  int qtArgc = 1;
  // The editor keeps no session for a session manager to save or restore,
  // and its run ends without Qt's shutdown, which is when a manager would hear
  // it leave. Qt registers with the manager SESSION_MANAGER names while the
  // application is built: the variable is out of its sight for that time.
  std::optional<std::string> sessionManager;
  if (const char* value = std::getenv("SESSION_MANAGER")) sessionManager = value;
  unsetenv("SESSION_MANAGER");
  std::optional<QApplication> application(std::in_place, qtArgc, qtArgv);
  if (sessionManager) setenv("SESSION_MANAGER", sessionManager->c_str(), 1);
  display.probe.reset();  // Qt holds its own connection now
  EndRunOnSignal(terminationSignals);
  SetUpQtApplication();

  std::optional<QtFrontEnd> frontEnd(std::in_place, programName);
  const int exitCode =
      app::RunStartupSequence(*frontEnd, app::Location(*stateFile), app::PlayerNameArguments(argc, argv));
  // Every file is written and closed by now. The window and Qt are not taken
  // apart piece by piece: the process ends and the system frees them at once.
  // Only text this program holds on the clipboard needs Qt's shutdown, which
  // hands it to the desktop's clipboard manager so that it can still be
  // pasted (no manager keeps the selection of a program that ends).
  if (QGuiApplication::clipboard()->ownsClipboard()) {
    frontEnd.reset();
    application.reset();
  }
  platform::EndProcess(exitCode);
}

}  // namespace qt

#include "headless/run_headless.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "startup/startup_sequence.h"
#include "startup/unattended_run.h"
#include "linux/editor_state_location.h"
#include "linux/player_name_arguments.h"
#include "linux/termination_signals.h"
#include "design/window.h"
#include "form/main_form.h"
#include "startup/reachable_place.h"
#include "platform/process.h"

namespace app {
namespace {

void Print(const std::string& line) { std::fputs(line.c_str(), stderr); }

// The window as values: nobody sees it, so the form asks for no dialog (each
// becomes a line on standard error), and the caption and description line go
// nowhere.
class HeadlessView final : public form::View {
 public:
  explicit HeadlessView(std::string platformName) : platformName_(std::move(platformName)) {}

  std::int32_t Value(config::SettingId id) const override { return values_[config::IndexOf(id)]; }
  void SetValue(config::SettingId id, std::int32_t value) override { values_[config::IndexOf(id)] = value; }
  std::string Text(config::SettingId) const override { return text_; }
  void SetText(config::SettingId, std::string_view text) override { text_ = text; }
  void SetCaption(std::string_view) override {}
  void SetHintText(std::string_view) override {}
  std::optional<std::string> UnseenPlatform() const override { return platformName_; }
  void Beep() override {}
  // The dialogs are never asked for, as nobody sees the window.
  std::optional<std::string> ExecuteOpenDialog(const std::string&) override { return std::nullopt; }
  void ShowMessage(std::string_view, std::string_view) override {}
  void ShowException(std::string_view) override {}

 private:
  std::string platformName_;
  // One value per setting, the text row's text apart: the window's controls.
  std::array<std::int32_t, config::kSettingCount> values_{};
  std::string text_;
};

class HeadlessFrontEnd final : public FrontEnd, public WindowPort {
 public:
  HeadlessFrontEnd(std::string programName, std::string platformName)
      : programName_(std::move(programName)), view_(std::move(platformName)) {}

  WindowPort& CreateMainForm() override {
    form_.Created();
    return *this;
  }
  void RequestTermination() override { terminationRequested_ = true; }
  // Shows the window (FormShow) and, with termination on its way, runs the
  // one pass that takes it; otherwise nobody could ever end the run.
  bool RunMainLoop() override {
    form_.FormShow();
    const bool pending = terminationRequested_ || TerminationSignals::Caught();
    if (const auto why = WhyNobodyCouldEndTheRun(view_.UnseenPlatform(), form_.OpenDialog.FileName, pending)) {
      Print(programName_ + ": " + *why + "\n");
      return false;
    }
    return true;
  }
  // The text is on standard error already.
  void ShowErrorBox(const std::string&) override {}

  void MoveTo(std::int32_t left, std::int32_t top) override {
    left_ = left;
    top_ = top;
  }
  std::int32_t Left() const override { return left_; }
  std::int32_t Top() const override { return top_; }
  // Nobody sees this window: no screen, and it stays where it was remembered.
  std::vector<app::Screen> Screens() const override { return {}; }
  app::Frame Frame() const override { return {}; }
  std::string& ConfigFileName() override { return form_.OpenDialog.FileName; }

 private:
  std::string programName_;
  HeadlessView view_;
  form::MainForm form_{view_};
  bool terminationRequested_ = false;
  std::int32_t left_ = design::kWindow.left;
  std::int32_t top_ = design::kWindow.top;
};

bool NonEmpty(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

std::optional<std::string> HeadlessPlatform(int argc) {
  if (argc < 2) return std::nullopt;
  const char* asked = std::getenv("QT_QPA_PLATFORM");
  if (NonEmpty(asked)) {
    // Qt's own spelling: a name, then its options after ":".
    const std::string_view platform = std::string_view(asked).substr(0, std::string_view(asked).find(':'));
    if (platform == "offscreen" || platform == "minimal") return std::string(platform);
    if (!platform.starts_with("wayland")) return std::nullopt;
  }
  if (NonEmpty(std::getenv("DISPLAY")) || NonEmpty(std::getenv("WAYLAND_DISPLAY"))) return std::nullopt;
  return "offscreen";
}

int RunHeadless(int argc, char** argv, const std::string& platformName) {
  const std::string executable = platform::ExecutablePath();
  const std::string programName(platform::FileNameOf(executable));
  const auto stateFile = EditorStateFile();
  if (!stateFile) {
    Print(programName + ": " + kNoStateFolderMessage + "\n");
    return 1;
  }
  HeadlessFrontEnd frontEnd(programName, platformName);
  return RunStartupSequence(frontEnd, Location(*stateFile), PlayerNameArguments(argc, argv));
}

}  // namespace app

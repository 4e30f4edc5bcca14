/*
 * Drives app::RunStartupSequence through one scripted object that serves as both the front end and
 * the window. That object journals window creation, each move, each termination request and the
 * loop run, and collects every error box. Each test works in its own temporary folder: it checks
 * the order of restore, run and store; the bytes of the state file, written as CRLF sections with
 * a blank line after each; how an unreachable place is mended; command-line writing of the player
 * name; and that an error shows one box and gives exit code 1.
 */
#include "startup/startup_sequence.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "startup/command_line.h"
#include "startup/editor_state_file.h"
#include "common/temp_dir.h"
#include "platform/errors.h"

namespace {

using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;

// A front end that records what the sequence asks of it, in order.
class ScriptedFrontEnd final : public app::FrontEnd, public app::WindowPort {
 public:
  std::vector<std::string> journal;
  std::vector<std::string> boxes;
  // When false, the loop reports failure and the user's exit move is skipped.
  bool loopRuns = true;
  // Where the user leaves the window while the loop runs.
  std::int32_t leftAtExit = 0, topAtExit = 0;

  // The object hands itself back as the window, so moves and the file name land in the same
  // journal.
  WindowPort& CreateMainForm() override {
    journal.push_back("create");
    return *this;
  }
  void RequestTermination() override { journal.push_back("terminate"); }
  bool RunMainLoop() override {
    // Records the file name at loop time, which shows what the sequence restored into the window.
    journal.push_back("loop with " + fileName_);
    // Stands in for the user moving the window; the sequence is expected to store this place at
    // exit.
    if (loopRuns) MoveTo(leftAtExit, topAtExit);
    return loopRuns;
  }
  void ShowErrorBox(const std::string& text) override { boxes.push_back(text); }

  void MoveTo(std::int32_t left, std::int32_t top) override {
    left_ = left;
    top_ = top;
    journal.push_back("move " + std::to_string(left) + "," + std::to_string(top));
  }
  std::int32_t Left() const override { return left_; }
  std::int32_t Top() const override { return top_; }
  std::vector<app::Screen> screens;
  std::vector<app::Screen> Screens() const override { return screens; }
  app::Frame Frame() const override { return {600, 400, 25}; }
  // Returned by reference so the sequence can write the restored file name straight into the
  // window.
  std::string& ConfigFileName() override { return fileName_; }

 private:
  std::int32_t left_ = 0, top_ = 0;
  std::string fileName_;
};

// A state file that exists but cannot be read, for as long as it lives: a
// file another program holds locked on Windows, a FIFO elsewhere.
class UnreadableFile {
 public:
  explicit UnreadableFile(const std::string& path) {
#ifdef _WIN32
    // On Windows, the file is first given content.
    WriteBytes(path, "[MainForm]\r\nLeft=1\r\n");
    // A share mode of 0 makes every other open of the file fail for as long as this handle stays
    // open.
    lock_ = ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    made_ = lock_ != INVALID_HANDLE_VALUE;
#else
    // Elsewhere, a FIFO stands where the state file should be.
    made_ = ::mkfifo(path.c_str(), 0600) == 0;
#endif
  }
  ~UnreadableFile() {
#ifdef _WIN32
    if (made_) ::CloseHandle(lock_);
#endif
  }
  // Copying is deleted, so the Windows handle is closed exactly once.
  UnreadableFile(const UnreadableFile&) = delete;
  UnreadableFile& operator=(const UnreadableFile&) = delete;
  // Tests assert this before relying on the file, so a failed setup is not mistaken for the
  // behaviour under test.
  bool made() const { return made_; }

 private:
  bool made_ = false;
#ifdef _WIN32
  HANDLE lock_ = INVALID_HANDLE_VALUE;
#endif
};

class StartupSequenceTest : public ::testing::Test {
 protected:
  TempDir folder;
  // This member depends on folder being declared, and so constructed, before it.
  std::string stateFile = folder / "cfgedit.ini";
  ScriptedFrontEnd frontEnd;

  int Run(const std::vector<std::string>& arguments = {}) {
    // The location is the state file path with no step for making its folder.
    return app::RunStartupSequence(frontEnd, {stateFile, nullptr}, arguments);
  }
};

TEST_F(StartupSequenceTest, RestoresRunsAndStoresInThatOrder) {
  // With no screens given, the remembered place is used unchanged, so the window moves to -20,5000
  // and no second move follows.
  WriteBytes(stateFile, "[MainForm]\r\nLeft=-20\r\nTop=5000\r\n[Settings]\r\nFilename=C:\\Games\\config.cfg\r\n");
  frontEnd.leftAtExit = 31;
  frontEnd.topAtExit = 42;

  EXPECT_EQ(Run(), 0);

  EXPECT_EQ(frontEnd.journal,
            (std::vector<std::string>{"create", "move -20,5000", "loop with C:\\Games\\config.cfg", "move 31,42"}));
  EXPECT_TRUE(frontEnd.boxes.empty());
  // The exit place 31,42 replaces the stored place, and the file name is kept.
  EXPECT_EQ(ReadBytes(stateFile),
            "[MainForm]\r\nLeft=31\r\nTop=42\r\n\r\n[Settings]\r\nFilename=C:\\Games\\config.cfg\r\n\r\n");
}

TEST_F(StartupSequenceTest, WithoutAStateFileOpensAtTheDefaultPlaceAndCreatesIt) {
  EXPECT_EQ(Run(), 0);

  // Without a state file, the window opens at 100,100. The file then stores 0,0 because the loop
  // left the window at the default exit place.
  EXPECT_EQ(frontEnd.journal[1], "move 100,100");
  EXPECT_EQ(ReadBytes(stateFile), "[MainForm]\r\nLeft=0\r\nTop=0\r\n\r\n[Settings]\r\nFilename=\r\n\r\n");
}

// A place no part of the title bar can be reached at is mended before the
// window shows; command-line mode shows nothing and moves nothing.
TEST_F(StartupSequenceTest, UnreachablePlaceIsBroughtOnScreenOnlyWhenTheWindowIsUsed) {
  // One 1280 by 1024 screen, with its free area ending at row 994. A window at -3000,200 is
  // brought in to 0,200.
  frontEnd.screens = {{{0, 0, 1280, 1024}, {0, 0, 1280, 994}}};
  WriteBytes(stateFile, "[MainForm]\r\nLeft=-3000\r\nTop=200\r\n[Settings]\r\nFilename=game.cfg\r\n");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(frontEnd.journal[1], "move -3000,200");
  // The remembered move comes first and the mended one follows.
  EXPECT_EQ(frontEnd.journal[2], "move 0,200");

  frontEnd.journal.clear();
  // The state file is rewritten because the first run stored the exit place 0,0 in it.
  WriteBytes(stateFile, "[MainForm]\r\nLeft=-3000\r\nTop=200\r\n[Settings]\r\nFilename=game.cfg\r\n");
  EXPECT_EQ(Run({"Taro"}), 0);
  for (const std::string& step : frontEnd.journal) EXPECT_NE(step, "move 0,200");
}

// Command-line mode writes the name, asks to end, and the loop still runs once
// before the state is stored.
TEST_F(StartupSequenceTest, CommandLineModeSavesTheNameThenTheRunEndsInOrder) {
  const std::string game = folder / "game.cfg";
  WriteBytes(game, "[player]\r\nname=Old\r\n[sound]\r\nvolume_bgm=7\r\n");
  WriteBytes(stateFile, "[Settings]\r\nFilename=" + game + "\r\n");

  // Only the first argument is used as the name.
  EXPECT_EQ(Run({"Taro", "ignored"}), 0);

  // The configuration is rewritten as "key = value", with a blank line after each section.
  EXPECT_EQ(ReadBytes(game), "[player]\r\nname = Taro\r\n\r\n[sound]\r\nvolume_bgm = 7\r\n\r\n");
  // Termination is requested before the loop, which still runs once; then the exit place 0,0
  // follows.
  EXPECT_EQ(frontEnd.journal,
            (std::vector<std::string>{"create", "move 100,100", "terminate", "loop with " + game, "move 0,0"}));
  EXPECT_NE(ReadBytes(stateFile).find("Filename=" + game + "\r\n"), std::string::npos);
}

TEST_F(StartupSequenceTest, AnArgumentWithoutARememberedFileChangesNothing) {
  // No state file means no remembered file, so the name argument leads to no termination request.
  EXPECT_EQ(Run({"Taro"}), 0);
  for (const auto& entry : frontEnd.journal) EXPECT_NE(entry, "terminate");
}

// An error escaping a step is shown once, nothing after it runs, exit code 1.
TEST_F(StartupSequenceTest, AnUnreadableStateFileEndsTheRunBeforeTheWindowShows) {
  const UnreadableFile unreadable(stateFile);
  ASSERT_TRUE(unreadable.made());

  EXPECT_EQ(Run(), 1);

  // Reading the state file fails right after the window is created, before any move.
  EXPECT_EQ(frontEnd.journal, std::vector<std::string>{"create"});
  ASSERT_EQ(frontEnd.boxes.size(), 1u);
  // The box begins with the error's class name as its prefix.
  EXPECT_EQ(frontEnd.boxes[0].rfind("EFOpenError がモジュール ", 0), 0u) << frontEnd.boxes[0];
  // The platform's own message for this path appears, followed by ".\r\n".
  EXPECT_NE(frontEnd.boxes[0].find(platform::EFOpenError(stateFile).message() + ".\r\n"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(stateFile));
}

TEST_F(StartupSequenceTest, AFailedNameSaveEndsTheRunWithoutTheLoopOrTheStateFile) {
  // No folder to write the file into.
  const std::string state = "[Settings]\r\nFilename=" + (folder / "missing") + "/game.cfg\r\n";
  WriteBytes(stateFile, state);

  EXPECT_EQ(Run({"Taro"}), 1);

  // The default move is the last step: no loop runs and no termination is requested.
  EXPECT_EQ(frontEnd.journal.back(), "move 100,100");
  ASSERT_EQ(frontEnd.boxes.size(), 1u);
  EXPECT_EQ(frontEnd.boxes[0].rfind("EFCreateError がモジュール ", 0), 0u) << frontEnd.boxes[0];
  // The state file is left exactly as it was before the run.
  EXPECT_EQ(ReadBytes(stateFile), state);
}

TEST_F(StartupSequenceTest, AnInvalidNameIsRefusedBeforeAnythingIsWritten) {
  WriteBytes(stateFile, "[Settings]\r\nFilename=game.cfg\r\n");

  // A line break inside the name is refused with EInvalidPlayerName.
  EXPECT_EQ(Run({"Ta\nro"}), 1);

  EXPECT_EQ(frontEnd.journal.back(), "move 100,100");
  ASSERT_EQ(frontEnd.boxes.size(), 1u);
  EXPECT_NE(frontEnd.boxes[0].find(app::EInvalidPlayerName().message()), std::string::npos);
}

TEST_F(StartupSequenceTest, ALoopThatCannotRunLeavesTheStateFileAlone) {
  // A loop that cannot run gives exit code 1 without a box, and no state file is created.
  frontEnd.loopRuns = false;
  EXPECT_EQ(Run(), 1);
  EXPECT_TRUE(frontEnd.boxes.empty());
  EXPECT_FALSE(std::filesystem::exists(stateFile));
}

TEST_F(StartupSequenceTest, AStateFileThatCannotBeWrittenAtExitIsTheLastStepsError) {
  // There is no folder for the state file and no step to make one, so the store at exit fails.
  stateFile = folder / "missing/cfgedit.ini";

  EXPECT_EQ(Run(), 1);

  EXPECT_EQ(frontEnd.journal.back(), "move 0,0");  // the loop ran
  ASSERT_EQ(frontEnd.boxes.size(), 1u);
  EXPECT_EQ(frontEnd.boxes[0].rfind("EFCreateError がモジュール ", 0), 0u) << frontEnd.boxes[0];
  // The failed save leaves no folder behind.
  EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

TEST_F(StartupSequenceTest, ALocationThatNeedsItsFolderGetsItBeforeTheSave) {
  stateFile = folder / "made/cfgedit.ini";
  std::vector<std::string> created;
  // The callback receives the state file's path and makes its folder before the save.
  const app::EditorStateLocation location{stateFile, [&](const std::string& path) {
                                            created.push_back(path);
                                            std::filesystem::create_directory(folder / "made");
                                          }};

  EXPECT_EQ(app::RunStartupSequence(frontEnd, location, {}), 0);

  // It is called exactly once, with the state file path.
  EXPECT_EQ(created, std::vector<std::string>{stateFile});
  EXPECT_TRUE(std::filesystem::exists(stateFile));
}

}  // namespace

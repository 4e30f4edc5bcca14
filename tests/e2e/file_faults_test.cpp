// Command-line mode against a file system that misbehaves: a look-up that
// fails for another reason than a missing file, and a file-size limit. Either
// way the run ends with the right error and exit code 1, and every file stays
// as it was.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "editor_test.h"

namespace e2e {
namespace {

using namespace std::string_literals;

class FileFaultTest : public EditorTest {
 protected:
  // Runs command-line mode offscreen on remembered, which it must not touch.
  void RunOnRemembered(const std::string& remembered, const EditorRun& extra = {}) {
    state = StateFileText(10, 20, remembered);
    WriteFile(StateFile(), state);
    before = Listing();
    EditorRun run = extra;
    run.arguments = {"Taro"};
    run.screen = Screen::Offscreen;
    Start(run);
  }

  void ExpectNothingChanged() {
    EXPECT_EQ(ReadFile(StateFile()), state);
    EXPECT_EQ(Listing(), before) << "nothing is created or left behind";
  }

  std::string state;
  std::string before;
};

// The remembered file exists, but its folder lets uid 65534 read the names and
// not reach the file: that is no missing file to start afresh.
TEST_F(FileFaultTest, AFolderThatCannotBeSearchedIsTheOpenError) {
  E2E_REQUIRE_ROOT();
  const std::string folder = Path("locked");
  const std::string game = folder + "/game.cfg";
  const auto config = "[environment]\r\nlights = 0\r\n[player]\r\nname = Old\r\n"s;
  std::filesystem::create_directory(folder);
  WriteFile(game, config);
  GiveFoldersToNobody();
  chmod(folder.c_str(), 0600);

  RunOnRemembered(game, {.unprivileged = true});

  EXPECT_EQ(WaitForExit(), 1);
  ExpectErrorBoxText(ErrorOutput(), "EFOpenError", "ファイル " + game + " は開けません.");
  chmod(folder.c_str(), 0700);
  EXPECT_EQ(ReadFile(game), config);
  ExpectNothingChanged();
}

// A symbolic link that points at itself: the look-up fails with ELOOP, and the
// link must not be replaced by a file holding the name alone.
TEST_F(FileFaultTest, ALinkLoopIsTheOpenError) {
  const std::string loop = Path("loop.cfg");
  ASSERT_EQ(symlink("loop.cfg", loop.c_str()), 0);

  RunOnRemembered(loop);

  EXPECT_EQ(WaitForExit(), 1);
  ExpectErrorBoxText(ErrorOutput(), "EFOpenError", "ファイル " + loop + " は開けません.");
  EXPECT_TRUE(std::filesystem::is_symlink(loop));
  EXPECT_EQ(std::filesystem::read_symlink(loop), "loop.cfg");
  ExpectNothingChanged();
}

class FileSizeLimitTest : public FileFaultTest, public ::testing::WithParamInterface<bool> {};

// Under ulimit -f the new text does not fit: the write error, not death by
// SIGXFSZ, the old file whole and no partial file beside it. A hard-linked file
// is written in place, a single one through a new file: both are covered.
TEST_P(FileSizeLimitTest, IsTheWriteErrorAndKeepsTheOldFile) {
  const bool hardLinked = GetParam();
  std::string config = "[player]\r\nname = Old\r\n[chat]\r\n";
  for (int line = 0; config.size() < 6000; ++line) config += "line" + std::to_string(line) + "=some text\r\n";
  const std::string game = Path("game.cfg");
  WriteFile(game, config);
  if (hardLinked) {
    ASSERT_EQ(::link(game.c_str(), Path("link.cfg").c_str()), 0);
  }

  RunOnRemembered(game, {.fileSizeLimit = 4096});

  EXPECT_EQ(WaitForExit(), 1);
  ExpectErrorBoxText(ErrorOutput(), "EWriteError", "ストリームへの書き込みエラー.");
  EXPECT_EQ(ReadFile(game), config);
  if (hardLinked) {
    EXPECT_EQ(std::filesystem::hard_link_count(game), 2u);
  }
  ExpectNothingChanged();
}

INSTANTIATE_TEST_SUITE_P(Files, FileSizeLimitTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "hard_linked" : "single"); });

}  // namespace
}  // namespace e2e

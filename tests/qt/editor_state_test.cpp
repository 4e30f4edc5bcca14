/*
 * Tests where the editor keeps its state file and how loading and saving that file behave through
 * the Qt window. The EditorStateFile cases check how the path is chosen from the running
 * executable, HOME and XDG_CONFIG_HOME. Some of them fork and drop to a user id with no password
 * entry, and some swap in a system-call layer that refuses new files, as a read-only folder does.
 * The fixture cases wrap one main form in a QtWindowPort for each Load or Save. They compare the
 * form's position and open-dialog file name with the exact CRLF text of a state file in a
 * temporary folder.
 */
#include "qt/window_port.h"
#include "startup/startup_steps.h"
#include "linux/editor_state_location.h"

#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <climits>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/system_calls.h"
#include "common/temp_dir.h"
#include "common/scoped_env.h"
#include "qt/main_window.h"

using namespace std::string_literals;
using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;

namespace {

using test_support::ScopedEnv;

// The shared steps on the Qt window, as the start-up sequence runs them.
class EditorStateTest : public ::testing::Test {
 protected:
  // Each call builds a fresh port over the same form, so what one Load puts into the form is what
  // a later Save writes out.
  void Load(const std::string& path) {
    qt::QtWindowPort window(form);
    app::LoadEditorState(window, path);
  }
  // Uses the build's configured location rule unless a test passes another one to exercise folder
  // creation or its absence.
  void Save(const std::string& path, app::StateLocation location = app::kStateLocation) {
    qt::QtWindowPort window(form);
    app::SaveEditorState(window, app::Location(path, location));
  }

  // Declared before stateFile because members are initialised in declaration order and stateFile
  // is built from folder.
  TempDir folder;
  std::string stateFile = folder / "cfgedit.ini";
  qt::TMainForm form;
};

// readlink does not null-terminate, so the string is built from the returned length; a result of
// -1 or 0 gives an empty string.
std::string RunningExecutable() {
  char buffer[PATH_MAX];
  const auto length = readlink("/proc/self/exe", buffer, sizeof buffer);
  return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

TEST(EditorStateFile, PortableCopyKeepsItBesideTheRunningExecutableWithIniExtension) {
  // Guards the comparison below, which would otherwise compare against just ".ini".
  ASSERT_FALSE(RunningExecutable().empty());
  // The suite's executable has no extension, so ".ini" is appended.
  EXPECT_EQ(app::EditorStateFile(app::StateLocation::BesideExecutable), RunningExecutable() + ".ini");
}

// An absolute XDG_CONFIG_HOME is used as is; unset, empty or relative values all fall back to HOME
// plus "/.config".
TEST(EditorStateFile, InstalledCopyKeepsItInTheUsersConfigurationFolder) {
  const ScopedEnv home("HOME", "/home/taro");
  const struct {
    const char* xdgConfigHome;
    std::string expected;
  } cases[] = {
      {"/srv/conf", "/srv/conf/ferrowick-config/ferrowick-config.ini"},
      {nullptr, "/home/taro/.config/ferrowick-config/ferrowick-config.ini"},
      {"", "/home/taro/.config/ferrowick-config/ferrowick-config.ini"},
      {"relative/conf", "/home/taro/.config/ferrowick-config/ferrowick-config.ini"},
  };
  for (const auto& c : cases) {
    // A null value stands for the variable being unset, as the failure message reports.
    const ScopedEnv xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
    EXPECT_EQ(app::EditorStateFile(app::StateLocation::ConfigHome), c.expected)
        << "XDG_CONFIG_HOME=" << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)");
  }
}

// A user without a home folder anywhere (no HOME, no password entry) gets no
// state file in "/.config" but none at all, unless XDG_CONFIG_HOME names a place.
TEST(EditorStateFile, NoHomeFolderAnywhereGivesNoPlaceInsteadOfTheSystemRoot) {
  // setuid to an arbitrary id succeeds only for root.
  if (::getuid() != 0) GTEST_SKIP() << "taking on a user id without a password entry needs root";
  const struct {
    const char* xdgConfigHome;
    std::optional<std::string> expected;
  } cases[] = {
      {nullptr, std::nullopt},
      {"relative/conf", std::nullopt},
      {"/srv/conf", "/srv/conf/ferrowick-config/ferrowick-config.ini"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdgConfigHome ? c.xdgConfigHome : "(unset)");
    // The environment changes and the setuid happen only in the child, so the test process and
    // later tests keep their identity and variables.
    const pid_t child = ::fork();
    // Child exit codes are 0 when the result matches, 1 when it does not, and 3 when the id could
    // not be taken.
    if (child == 0) {
      ::unsetenv("HOME");
      if (c.xdgConfigHome)
        ::setenv("XDG_CONFIG_HOME", c.xdgConfigHome, 1);
      else
        ::unsetenv("XDG_CONFIG_HOME");
      // An id that no password entry names.
      if (::setuid(54321) != 0) ::_exit(3);
      ::_exit(app::EditorStateFile(app::StateLocation::ConfigHome) == c.expected ? 0 : 1);
    }
    // Starting at -1 means a failed waitpid leaves a status that does not count as a normal exit.
    int status = -1;
    ::waitpid(child, &status, 0);
    // Only exit code 0 passes, so a failed setuid (3) also fails the case.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
}

// Refuses every new file in one folder, as a read-only mount does.
class ReadOnlyFolderCalls : public platform::SystemCalls {
 public:
  // The callers pass the folder with a trailing "/", so a sibling folder whose name merely starts
  // with the same text is not refused.
  explicit ReadOnlyFolderCalls(std::string folder) : folder_(std::move(folder)) {}
  // Only opens that would create a file are refused; opening an existing file goes through to the
  // real call, which is how a file already beside the executable is still found.
  int open(const char* path, int flags, mode_t mode) override {
    // rfind with position 0 matches only at the start, so this is a starts-with test on the path.
    if (std::string(path).rfind(folder_, 0) == 0 && (flags & (O_CREAT | O_TMPFILE)) != 0) {
      errno = EROFS;
      return -1;
    }
    return SystemCalls::open(path, flags, mode);
  }

 private:
  std::string folder_;
};

// Each case says whether the folder refuses new files, whether a state file already sits beside
// the executable, and whether the beside path is expected over the per-user one.
TEST(EditorStateFile, PortableDownloadKeepsItBesideWhereItCanElseInTheUsersConfigurationFolder) {
  const ScopedEnv home("HOME", "/home/taro");
  const ScopedEnv xdg("XDG_CONFIG_HOME", "/srv/conf");
  const std::string perUser = "/srv/conf/ferrowick-config/ferrowick-config.ini";
  const struct {
    const char* behaviour;
    bool readOnly;
    bool fileBeside;
    bool expectBeside;
  } cases[] = {
      {"a writable folder keeps it beside", false, false, true},
      {"a writable folder keeps an existing one beside", false, true, true},
      {"a read-only folder sends it to the per-user place", true, false, false},
      {"a read-only folder keeps one already there beside", true, true, true},
  };
  for (const auto& c : cases) {
    TempDir folder;
    const std::string executable = folder / "ferrowick-config";
    // An empty file is enough to count as an existing state file beside the executable.
    if (c.fileBeside) WriteBytes(folder / "ferrowick-config.ini", "");
    ReadOnlyFolderCalls calls(folder.path() + "/");
    std::optional<std::string> chosen;
    if (c.readOnly) {
      // The refusing calls are installed only for this block, so the writable cases run against
      // the real system calls.
      platform::ScopedSystemCalls use(calls);
      chosen = app::EditorStateFile(app::StateLocation::BesideExecutableElseConfigHome, executable);
    } else {
      chosen = app::EditorStateFile(app::StateLocation::BesideExecutableElseConfigHome, executable);
    }
    EXPECT_EQ(chosen, c.expectBeside ? folder / "ferrowick-config.ini" : perUser) << c.behaviour;
    // Any probe made while choosing must be gone again, so the folder holds only the file the case
    // wrote itself, if any.
    EXPECT_EQ(folder.entries(), c.fileBeside ? std::set<std::string>{"ferrowick-config.ini"} : std::set<std::string>{})
        << c.behaviour << ": choosing creates nothing";
  }
}

// With neither a writable folder nor a per-user place, the copy's own folder
// is named, so that saving there says why it cannot.
TEST(EditorStateFile, PortableDownloadWithoutAnyPerUserPlaceNamesTheFileBeside) {
  // Root is needed to take on an id that has no home folder.
  if (::getuid() != 0) GTEST_SKIP() << "taking on a user id without a password entry needs root";
  TempDir folder;
  const std::string executable = folder / "ferrowick-config";
  const pid_t child = ::fork();
  if (child == 0) {
    ::unsetenv("HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    if (::setuid(54321) != 0) ::_exit(3);
    // Installed in the child only, after the id has changed.
    ReadOnlyFolderCalls calls(folder.path() + "/");
    platform::ScopedSystemCalls use(calls);
    // With no per-user place left, the beside path is still returned even though new files cannot
    // be made there.
    const auto chosen = app::EditorStateFile(app::StateLocation::BesideExecutableElseConfigHome, executable);
    ::_exit(chosen == folder / "ferrowick-config.ini" ? 0 : 1);
  }
  int status = -1;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// The build defines at most one of these macros, and that decides which rule the argument-free
// EditorStateFile() follows.
TEST(EditorStateFile, FollowsTheRuleThisBuildWasConfiguredFor) {
  const ScopedEnv xdg("XDG_CONFIG_HOME", "/srv/conf");
#ifdef FERROWICK_STATE_IN_CONFIG_HOME
  EXPECT_EQ(app::EditorStateFile(), "/srv/conf/ferrowick-config/ferrowick-config.ini");
#elif defined(FERROWICK_STATE_BESIDE_ELSE_CONFIG_HOME)
  // The suite's own folder in the build tree takes new files.
  EXPECT_EQ(app::kStateLocation, app::StateLocation::BesideExecutableElseConfigHome);
  // The beside branch wins here because the build-tree folder accepts new files.
  EXPECT_EQ(app::EditorStateFile(), RunningExecutable() + ".ini");
#else
  EXPECT_EQ(app::EditorStateFile(), RunningExecutable() + ".ini");
#endif
}

// The position and file name are set to other values first, so the test shows Load replacing them
// with the defaults (100, 100) and an empty name.
TEST_F(EditorStateTest, MissingFileGivesDefaultPositionAndNoConfigurationFile) {
  form.move(382, 107);
  form.OpenDialog.FileName = "stale.cfg";

  Load(stateFile);

  EXPECT_EQ(form.pos(), QPoint(100, 100));
  EXPECT_EQ(form.OpenDialog.FileName, "");
  EXPECT_EQ(folder.entries(), std::set<std::string>{}) << "loading creates nothing";
}

TEST_F(EditorStateTest, RestoresOffScreenPositionAndPathUnchanged) {
  // A path in the file system's bytes, with blanks and a byte that is not
  // UTF-8: stored exactly as read.
  const auto path = "/home/p/My Games/f\x82\xa0.cfg"s;
  // The file uses CRLF line ends, with a [MainForm] section holding Left and Top and a [Settings]
  // section holding Filename.
  WriteBytes(stateFile, "[MainForm]\r\nLeft=-20\r\nTop=5000\r\n\r\n[Settings]\r\nFilename=" + path + "\r\n");

  Load(stateFile);

  EXPECT_EQ(form.pos(), QPoint(-20, 5000));
  EXPECT_EQ(form.OpenDialog.FileName, path);
}

// behaviour names the instantiated test, text is the raw Left value, and expected is the x the
// form must end up with.
struct PositionCase {
  const char* behaviour;
  std::string text;
  int expected;
};

class EditorStatePositionTest : public EditorStateTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(EditorStatePositionTest, LeftIsAWholeNumberOrTheDefault) {
  WriteBytes(stateFile, "[MainForm]\r\nLeft=" + GetParam().text + "\r\nTop=7\r\n");

  Load(stateFile);

  EXPECT_EQ(form.x(), GetParam().expected);
  // The file sets Top to 7 in every case, so a wrong y shows that a bad Left spoiled the other
  // key.
  EXPECT_EQ(form.y(), 7) << "a bad Left does not disturb Top";
}

// For example, "0x1F", "$1F" and "x1F" are all read as hex 1F, which is 31. "2147483648" is one
// past the largest 32-bit signed value, so it falls back to 100 like a fraction or letters do.
INSTANTIATE_TEST_SUITE_P(Values, EditorStatePositionTest,
                         ::testing::Values(PositionCase{"hex_with_0x", "0x1F", 31},
                                           PositionCase{"hex_with_dollar", "$1F", 31},
                                           PositionCase{"hex_with_x", "x1F", 31}, PositionCase{"negative", "-20", -20},
                                           PositionCase{"fraction_gives_default", "12.5", 100},
                                           PositionCase{"letters_give_default", "abc", 100},
                                           PositionCase{"empty_gives_default", "", 100},
                                           PositionCase{"beyond_32_bits_gives_default", "2147483648", 100}),
                         [](const auto& info) { return std::string(info.param.behaviour); });

// Each section is followed by a blank line, and every line ends in CRLF.
TEST_F(EditorStateTest, SaveWritesExactlyTheSevenPlainLines) {
  form.move(-20, 5000);
  form.OpenDialog.FileName = "/home/p/My Games/game.cfg";

  Save(stateFile);

  EXPECT_EQ(ReadBytes(stateFile),
            "[MainForm]\r\nLeft=-20\r\nTop=5000\r\n\r\n"
            "[Settings]\r\nFilename=/home/p/My Games/game.cfg\r\n\r\n");
}

TEST_F(EditorStateTest, SaveWithoutConfigurationFileWritesEmptyFilename) {
  form.move(100, 100);

  Save(stateFile);

  EXPECT_EQ(ReadBytes(stateFile), "[MainForm]\r\nLeft=100\r\nTop=100\r\n\r\n[Settings]\r\nFilename=\r\n\r\n");
}

// Section and key names match regardless of case and of blanks around "=", and hex values come
// back as decimal (0x1F gives 31, $20 gives 32). The comment, [Other], Width and Recent are all
// dropped. The value is split at the first "=" only, so "a=b.cfg" survives whole.
TEST_F(EditorStateTest, RoundTripDropsForeignContentAndNormalisesNumbers) {
  WriteBytes(stateFile,
             "; written by hand\r\n[Other]\r\nkey=value\r\n"
             "[mainform]\r\nleft = 0x1F\r\nTop=$20\r\nWidth=584\r\n"
             "[Settings]\r\nFilename=C:\\old\\a=b.cfg\r\nRecent=x\r\n");

  Load(stateFile);
  Save(stateFile);

  EXPECT_EQ(ReadBytes(stateFile),
            "[MainForm]\r\nLeft=31\r\nTop=32\r\n\r\n[Settings]\r\nFilename=C:\\old\\a=b.cfg\r\n\r\n");
}

// With the BesideExecutable rule no folder is made, so a missing parent folder raises
// EFCreateError naming the full path.
TEST_F(EditorStateTest, SaveIntoMissingFolderFailsWithCreateErrorAndCreatesNothing) {
  const std::string missing = folder / "gone/cfgedit.ini";
  form.OpenDialog.FileName = "a.cfg";

  try {
    Save(missing, app::StateLocation::BesideExecutable);
    FAIL() << "saving into a missing folder succeeded";
  } catch (const platform::EFCreateError& error) {
    EXPECT_EQ(error.className(), "EFCreateError");
    EXPECT_EQ(error.message(), "ファイル " + missing + " を作成できません");
  }
  // The failed save must leave neither the folder nor a partial file behind.
  EXPECT_EQ(folder.entries(), std::set<std::string>{});
}

// With the ConfigHome rule each missing folder on the path is created with mode 0700.
TEST_F(EditorStateTest, SaveInConfigurationFolderCreatesTheMissingFoldersPrivately) {
  const std::string nested = folder / "config/ferrowick-config/ferrowick-config.ini";
  form.move(3, 4);
  form.OpenDialog.FileName = "a.cfg";

  Save(nested, app::StateLocation::ConfigHome);

  EXPECT_EQ(ReadBytes(nested), "[MainForm]\r\nLeft=3\r\nTop=4\r\n\r\n[Settings]\r\nFilename=a.cfg\r\n\r\n");
  for (const char* made : {"config", "config/ferrowick-config"}) {
    struct stat status {};
    ASSERT_EQ(stat((folder / made).c_str(), &status), 0) << made;
    // Masking with 07777 also catches stray setuid, setgid or sticky bits, not just the permission
    // bits.
    EXPECT_EQ(status.st_mode & 07777, 0700u) << made;
  }
  // The next exit finds the folder there and simply rewrites the file.
  form.move(5, 6);
  // This second save runs with the folders already in place, so it must not fail because they
  // exist.
  Save(nested, app::StateLocation::ConfigHome);
  EXPECT_EQ(ReadBytes(nested), "[MainForm]\r\nLeft=5\r\nTop=6\r\n\r\n[Settings]\r\nFilename=a.cfg\r\n\r\n");
}

TEST_F(EditorStateTest, PortableDownloadCreatesTheFolderOnlyForThePerUserPlace) {
  const std::string nested = folder / "config/ferrowick-config/ferrowick-config.ini";
  form.move(100, 100);
  form.OpenDialog.FileName = "a.cfg";

  // Under this rule, as under ConfigHome, the missing per-user folders are created before writing.
  Save(nested, app::StateLocation::BesideExecutableElseConfigHome);

  // Location sets createFolder only when the target's folder is missing, so the beside path of the
  // running executable gets none.
  EXPECT_EQ(ReadBytes(nested), "[MainForm]\r\nLeft=100\r\nTop=100\r\n\r\n[Settings]\r\nFilename=a.cfg\r\n\r\n");
  // Beside the running executable its folder exists: nothing is made there.
  EXPECT_EQ(app::Location(RunningExecutable() + ".ini", app::StateLocation::BesideExecutableElseConfigHome).createFolder,
            nullptr);
}

TEST_F(EditorStateTest, SaveInConfigurationFolderThatCannotBeMadeFailsWithCreateError) {
  // A file where a folder should be: no folder can be made there, root or not.
  WriteBytes(folder / "config", "not a folder");
  // The first folder on this path is a regular file, so creating the folders below it must fail.
  const std::string blocked = folder / "config/ferrowick-config/ferrowick-config.ini";

  try {
    Save(blocked, app::StateLocation::ConfigHome);
    FAIL() << "saving below a file succeeded";
  } catch (const platform::EFCreateError& error) {
    EXPECT_EQ(error.message(), "ファイル " + blocked + " を作成できません");
  }
  // The blocking file keeps its content, showing that the failed save did not overwrite or replace
  // it.
  EXPECT_EQ(ReadBytes(folder / "config"), "not a folder");
}

}  // namespace

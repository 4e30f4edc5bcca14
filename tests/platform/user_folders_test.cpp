/*
 * Tests how the platform layer finds and prepares the user's configuration folders on POSIX:
 * ConfigHome's choice between XDG_CONFIG_HOME and the home folder, HomeFolder's result, the modes
 * CreateFolders gives, and FolderTakesNewFiles. For FolderTakesNewFiles, FolderCalls takes the
 * place of the open system call through ScopedSystemCalls while that object is in scope. Each case
 * can then choose how unnamed (O_TMPFILE) and named files are refused, and count the unnamed
 * attempts.
 */
#include "platform/user_folders.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "platform/system_calls.h"

namespace platform {

namespace {

namespace fs = std::filesystem;
using Folders = std::vector<std::string>;

// Only a value that starts with "/" is taken. Unset, empty and relative values, including ones
// that start with "./", fall back to .config under the home folder that is passed in.
TEST(ConfigHome, TakesAnAbsoluteXdgConfigHomeElseDotConfigInHome) {
  const struct {
    const char* behaviour;
    const char* xdgConfigHome;
    std::string expected;
  } cases[] = {
      {"absolute value wins", "/srv/conf", "/srv/conf"},
      {"unset", nullptr, "/home/taro/.config"},
      {"empty counts as unset", "", "/home/taro/.config"},
      {"relative value is ignored", "conf", "/home/taro/.config"},
      {"dot-relative value is ignored", "./conf", "/home/taro/.config"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConfigHome(c.xdgConfigHome, "/home/taro"), c.expected) << c.behaviour;
  }
}

TEST(HomeFolder, IsAnAbsolutePath) {
  const std::string home = HomeFolder();
  ASSERT_FALSE(home.empty());
  EXPECT_EQ(home.front(), '/');
}

TEST(CreateFolders, MakesEveryMissingLevelPrivateAndLeavesExistingOnesAlone) {
  test_support::TempDir folder;
  // The test folder is set to 0755 first, so the final check can tell that CreateFolders left the
  // mode of an existing level unchanged.
  ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);

  CreateFolders(folder / "a/b/c");
  CreateFolders(folder / "a/b/c");  // a second time is no error

  for (const char* level : {"a", "a/b", "a/b/c"}) {
    struct stat status {};
    ASSERT_EQ(::stat((folder / level).c_str(), &status), 0) << level;
    EXPECT_TRUE(S_ISDIR(status.st_mode)) << level;
    // The mask 07777 keeps the permission bits plus setuid, setgid and sticky, so each new level
    // must be exactly 0700.
    EXPECT_EQ(status.st_mode & 07777, 0700u) << level;
  }
  struct stat top {};
  ASSERT_EQ(::stat(folder.path().c_str(), &top), 0);
  EXPECT_EQ(top.st_mode & 07777, 0755u) << "an existing folder keeps its mode";
}

TEST(CreateFolders, StopsQuietlyBelowAFile) {
  test_support::TempDir folder;
  { std::ofstream(folder / "file") << "x"; }

  // No folder can be made below a regular file. The call must return without throwing and create
  // nothing, which leaves "file" as the only entry.
  CreateFolders(folder / "file/sub");

  EXPECT_EQ(folder.entries(), (std::set<std::string>{"file"}));
}

// Answers opens inside one folder as a file system would that lacks unnamed
// files (unnamedError for O_TMPFILE) or takes no new ones (namedError).
class FolderCalls : public SystemCalls {
 public:
  FolderCalls(std::string folder, int unnamedError, int namedError)
      : folder_(std::move(folder)), unnamedError_(unnamedError), namedError_(namedError) {}
  int open(const char* path, int flags, mode_t mode) override {
    const std::string name(path);
    // rfind from position 0 is a starts-with test. Only paths inside the folder get the chosen
    // error; every other path goes to the real call.
    if (name.rfind(folder_, 0) == 0) {
      // On Linux O_TMPFILE includes the O_DIRECTORY bits, so the whole mask is compared; testing
      // for any shared bit would also match a plain O_DIRECTORY open.
      const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
      // The count is raised before the refusal, so a refused attempt counts too.
      if (unnamed) ++unnamedOpens;
      if (const int error = unnamed ? unnamedError_ : namedError_; error != 0) {
        errno = error;
        return -1;
      }
    }
    return SystemCalls::open(path, flags, mode);
  }
  int unnamedOpens = 0;

 private:
  std::string folder_;
  int unnamedError_;
  int namedError_;
};

TEST(FolderTakesNewFiles, AnswersWhatCreatingAFileThereAnswersAndLeavesNothingBehind) {
  // Rows with EOPNOTSUPP or EISDIR on the unnamed open show that either error leads to a try with
  // a named file, and that the named file's result then decides the answer.
  const struct {
    const char* behaviour;
    int unnamedError;
    int namedError;
    bool expected;
  } cases[] = {
      {"a writable folder takes them", 0, 0, true},
      {"a read-only mount takes none", EROFS, EROFS, false},
      {"a folder the user may not write takes none", EACCES, EACCES, false},
      {"without unnamed files a named one is tried", EOPNOTSUPP, 0, true},
      {"an old kernel's refusal of unnamed files counts the same", EISDIR, 0, true},
      {"the named one refused too means no", EOPNOTSUPP, EACCES, false},
  };
  for (const auto& c : cases) {
    test_support::TempDir folder;
    const std::string path = folder.path() + "/";
    FolderCalls calls(path, c.unnamedError, c.namedError);
    {
      ScopedSystemCalls use(calls);
      EXPECT_EQ(FolderTakesNewFiles(path), c.expected) << c.behaviour;
    }
    // Each case makes exactly one unnamed attempt, whether that attempt succeeds, is refused for
    // good or gives way to a named file.
    EXPECT_EQ(calls.unnamedOpens, 1) << c.behaviour;
    // Nothing remains in the folder, including after a named probe file succeeded.
    EXPECT_EQ(folder.entries(), std::set<std::string>{}) << c.behaviour;
  }
}

TEST(FolderTakesNewFiles, AMissingFolderTakesNone) {
  test_support::TempDir folder;
  EXPECT_FALSE(FolderTakesNewFiles(folder / "gone/"));
  EXPECT_TRUE(FolderTakesNewFiles(folder.path() + "/"));
}

TEST(FolderTakesNewFiles, AFolderWithoutWriteRightsTakesNoneExceptForRoot) {
  test_support::TempDir folder;
  ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
  // Root passes permission checks, so a 0555 folder still takes files when the effective user id
  // is 0.
  EXPECT_EQ(FolderTakesNewFiles(folder.path() + "/"), ::geteuid() == 0);
  // The write bit is restored so the folder can be removed afterwards.
  ASSERT_EQ(::chmod(folder.path().c_str(), 0700), 0);
}

}  // namespace
}  // namespace platform

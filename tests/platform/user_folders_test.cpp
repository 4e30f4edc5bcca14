#include "platform/user_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "common/temp_dir.h"

namespace platform {

namespace {

namespace fs = std::filesystem;
using Folders = std::vector<std::string>;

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
  ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);

  CreateFolders(folder / "a/b/c");
  CreateFolders(folder / "a/b/c");  // a second time is no error

  for (const char* level : {"a", "a/b", "a/b/c"}) {
    struct stat status {};
    ASSERT_EQ(::stat((folder / level).c_str(), &status), 0) << level;
    EXPECT_TRUE(S_ISDIR(status.st_mode)) << level;
    EXPECT_EQ(status.st_mode & 07777, 0700u) << level;
  }
  struct stat top {};
  ASSERT_EQ(::stat(folder.path().c_str(), &top), 0);
  EXPECT_EQ(top.st_mode & 07777, 0755u) << "an existing folder keeps its mode";
}

TEST(CreateFolders, StopsQuietlyBelowAFile) {
  test_support::TempDir folder;
  { std::ofstream(folder / "file") << "x"; }

  CreateFolders(folder / "file/sub");

  EXPECT_EQ(folder.entries(), (std::set<std::string>{"file"}));
}

}  // namespace
}  // namespace platform

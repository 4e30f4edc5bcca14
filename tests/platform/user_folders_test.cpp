#include "platform/user_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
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
  EXPECT_EQ(ConfigHomeStateFileName("/home/taro/.config"),
            "/home/taro/.config/ferrowick-config/ferrowick-config.ini");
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

// A fake home folder with the places where players keep the game's prefixes.
class WinePrefixesTest : public ::testing::Test {
 protected:
  void MakeFolder(const std::string& relative) { fs::create_directories(fs::path(home.path()) / relative); }
  std::string At(const std::string& relative) const { return home / relative; }

  test_support::TempDir home;
};

TEST_F(WinePrefixesTest, EmptyHomeGivesNoPlaces) {
  EXPECT_EQ(WinePrefixDriveFolders(home.path(), nullptr), Folders{});
}

TEST_F(WinePrefixesTest, FindsEveryKindOfPrefixInOrderAndOnlyThoseWithDriveC) {
  MakeFolder(".wine/drive_c");
  MakeFolder(".local/share/Steam/steamapps/compatdata/2400/pfx/drive_c");
  MakeFolder(".local/share/Steam/steamapps/compatdata/100/pfx/drive_c");
  MakeFolder(".local/share/Steam/steamapps/compatdata/300/pfx");  // never started: no drive_c yet
  MakeFolder(".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/77/pfx/drive_c");
  MakeFolder("Games/ferrowick/drive_c");
  MakeFolder("Games/not-a-prefix/bin");
  MakeFolder(".local/share/bottles/bottles/Ferrowick/drive_c");
  MakeFolder(".var/app/com.usebottles.bottles/data/bottles/bottles/Games/drive_c");

  EXPECT_EQ(WinePrefixDriveFolders(home.path(), nullptr),
            (Folders{
                At(".wine/drive_c"),
                At(".local/share/Steam/steamapps/compatdata/100/pfx/drive_c"),
                At(".local/share/Steam/steamapps/compatdata/2400/pfx/drive_c"),
                At(".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/77/pfx/drive_c"),
                At("Games/ferrowick/drive_c"),
                At(".local/share/bottles/bottles/Ferrowick/drive_c"),
                At(".var/app/com.usebottles.bottles/data/bottles/bottles/Games/drive_c"),
            }));
}

TEST_F(WinePrefixesTest, SteamReachedThroughItsLinkIsListedOnceAndWinePrefixComesFirst) {
  // Steam's installer makes ~/.steam/steam a link to its data folder.
  MakeFolder(".local/share/Steam/steamapps/compatdata/55/pfx/drive_c");
  MakeFolder(".steam");
  fs::create_directory_symlink(At(".local/share/Steam"), At(".steam/steam"));
  MakeFolder("elsewhere/prefix/drive_c");
  const std::string winePrefix = At("elsewhere/prefix");

  EXPECT_EQ(WinePrefixDriveFolders(home.path(), winePrefix.c_str()),
            (Folders{At("elsewhere/prefix/drive_c"), At(".steam/steam/steamapps/compatdata/55/pfx/drive_c")}));
  EXPECT_EQ(WinePrefixDriveFolders(home.path(), (At(".wine")).c_str()),
            (Folders{At(".steam/steam/steamapps/compatdata/55/pfx/drive_c")}))
      << "a WINEPREFIX without drive_c adds nothing";
}

}  // namespace
}  // namespace platform

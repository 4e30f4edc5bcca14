/*
 * Tests WinePrefixes, which lists the drive_c folders of Wine prefixes under a home folder with a
 * label for each, and two helpers that read Steam's text files: SteamLibraryFolders for library
 * paths and SteamAppName for a tidied game name. Each fixture case builds folders and files in a
 * fresh temporary home, then compares the whole ordered list. The labels come from the kind of
 * place, the folder or app id, or the game's name from a manifest when one can be read. A
 * WINEPREFIX passed in joins the list first.
 */
#include "places/wine_prefixes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "common/temp_dir.h"

namespace places {

// Readable failures.
void PrintTo(const WinePrefix& prefix, std::ostream* out) {
  *out << '{' << prefix.driveFolder << ", " << prefix.label << '}';
}

namespace {

namespace fs = std::filesystem;
using Folders = std::vector<std::string>;
using Prefixes = std::vector<WinePrefix>;

// A fake home folder with the places where players keep the game's prefixes.
class WinePrefixesTest : public ::testing::Test {
 protected:
  // create_directories makes every missing parent and treats an existing folder as no error, so a
  // case can name a deep path in one call.
  void MakeFolder(const std::string& relative) { fs::create_directories(fs::path(home.path()) / relative); }
  void MakeFile(const std::string& relative, const std::string& text) {
    // The parent folders are made first because ofstream does not create them; binary mode writes
    // the text byte for byte.
    MakeFolder(fs::path(relative).parent_path().string());
    std::ofstream(fs::path(home.path()) / relative, std::ios::binary) << text;
  }
  // A game's manifest as Steam writes it.
  void MakeManifest(const std::string& library, const std::string& id, const std::string& name) {
    // The name is pasted into the quoted value without escaping, so a backslash in it reaches the
    // parser as an escape. The manifest for app id goes to
    // <library>/steamapps/appmanifest_<id>.acf, where the name for the prefix compatdata/<id> is
    // looked up.
    MakeFile(library + "/steamapps/appmanifest_" + id + ".acf", "\"AppState\"\n{\n\t\"appid\"\t\t\"" + id +
                                                                    "\"\n\t\"Universe\"\t\t\"1\"\n\t\"name\"\t\t\"" +
                                                                    name + "\"\n\t\"StateFlags\"\t\t\"4\"\n}\n");
  }
  // An absolute path under the temporary home, the form in which found prefixes are reported, so
  // expectations compare as plain text.
  std::string At(const std::string& relative) const { return home / relative; }
  // A null winePrefix means no WINEPREFIX is set.
  Prefixes Found(const char* winePrefix = nullptr) const { return WinePrefixes(home.path(), winePrefix); }

  // gtest builds a new fixture for each case, so each case gets its own TempDir and sees only its
  // own folders.
  test_support::TempDir home;
};

// With nothing in the home, not even ~/.wine, the result is an empty list.
TEST_F(WinePrefixesTest, EmptyHomeGivesNoPlaces) { EXPECT_EQ(Found(), Prefixes{}); }

TEST_F(WinePrefixesTest, FindsEveryKindOfPrefixInOrderAndOnlyThoseWithDriveC) {
  // Nine folders are made and seven have a drive_c. compatdata/300 lacks one and
  // Games/not-a-prefix holds only bin, so neither is listed.
  MakeFolder(".wine/drive_c");
  MakeFolder(".local/share/Steam/steamapps/compatdata/2400/pfx/drive_c");
  MakeFolder(".local/share/Steam/steamapps/compatdata/100/pfx/drive_c");
  MakeFolder(".local/share/Steam/steamapps/compatdata/300/pfx");  // never started: no drive_c yet
  MakeFolder(".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/77/pfx/drive_c");
  MakeFolder("Games/ferrowick/drive_c");
  MakeFolder("Games/not-a-prefix/bin");
  MakeFolder(".local/share/bottles/bottles/Ferrowick/drive_c");
  MakeFolder(".var/app/com.usebottles.bottles/data/bottles/bottles/Games/drive_c");

  // The label is the kind of place followed by the app id or folder name; Steam prefixes here have
  // no manifests, so they fall back to "Steam <id>".
  EXPECT_EQ(
      Found(),
      (Prefixes{
          {At(".wine/drive_c"), "Wine"},
          {At(".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/77/pfx/drive_c"), "Steam 77"},
          {At(".local/share/Steam/steamapps/compatdata/100/pfx/drive_c"), "Steam 100"},
          {At(".local/share/Steam/steamapps/compatdata/2400/pfx/drive_c"), "Steam 2400"},
          {At("Games/ferrowick/drive_c"), "Lutris ferrowick"},
          {At(".local/share/bottles/bottles/Ferrowick/drive_c"), "Bottles Ferrowick"},
          {At(".var/app/com.usebottles.bottles/data/bottles/bottles/Games/drive_c"), "Bottles Games"},
      }));
}

TEST_F(WinePrefixesTest, SteamReachedThroughItsLinkIsListedOnceAndWinePrefixComesFirst) {
  // Steam's installer makes ~/.steam/steam a link to its data folder.
  MakeFolder(".local/share/Steam/steamapps/compatdata/55/pfx/drive_c");
  MakeFolder(".steam");
  // create_directory_symlink(target, link) makes .steam/steam point at .local/share/Steam, so
  // prefix 55 is reachable by two paths.
  fs::create_directory_symlink(At(".local/share/Steam"), At(".steam/steam"));
  MakeFolder("elsewhere/prefix/drive_c");
  const std::string winePrefix = At("elsewhere/prefix");

  // A WINEPREFIX outside every known place comes first, labelled "Wine prefix", and prefix 55
  // still appears only once, under the link's path.
  EXPECT_EQ(Found(winePrefix.c_str()),
            (Prefixes{{At("elsewhere/prefix/drive_c"), "Wine prefix"},
                      {At(".steam/steam/steamapps/compatdata/55/pfx/drive_c"), "Steam 55"}}));
  // ~/.wine was never made, so it is neither listed as WINEPREFIX nor found on its own.
  EXPECT_EQ(Found(At(".wine").c_str()),
            (Prefixes{{At(".steam/steam/steamapps/compatdata/55/pfx/drive_c"), "Steam 55"}}))
      << "a WINEPREFIX without drive_c adds nothing";
  // $WINEPREFIX set to a prefix found anyway: first, under that prefix's name.
  const std::string trailingSlash = At(".local/share/Steam/steamapps/compatdata/55/pfx/");
  // The trailing slash does not stop the match: the prefix is listed once, with its Steam label,
  // at the path WINEPREFIX named with drive_c appended.
  EXPECT_EQ(Found(trailingSlash.c_str()),
            (Prefixes{{At(".local/share/Steam/steamapps/compatdata/55/pfx/drive_c"), "Steam 55"}}));
}

TEST_F(WinePrefixesTest, SteamPrefixesOfEveryLibraryGoByTheirGamesNamesSortedByName) {
  // The library on another disk, listed by the current form of the file; one
  // more in the older form, and a relative path that means nothing.
  const std::string other = At("mnt/games/SteamLibrary");
  const std::string older = At("disk2/Steam Games");
  MakeFile(".local/share/Steam/steamapps/libraryfolders.vdf",
           "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + At(".local/share/Steam") +
               "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"220\"\t\t\"123\"\n\t\t}\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
               other + "\"\n\t}\n\t\"2\"\n\t{\n\t\t\"path\"\t\t\"relative/lib\"\n\t}\n}\n");
  MakeFile(".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/libraryfolders.vdf",
           "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1\"\n\t\"1\"\t\t\"" + older + "\"\n}\n");
  // This prefix is found only if the relative library path is used; it is absent from the
  // expectations.
  MakeFolder("relative/lib/steamapps/compatdata/5/pfx/drive_c");
  // compatdata/0 and compatdata/notes are not app ids and are skipped. 3111111111 has no manifest
  // and keeps the fallback label.
  for (const char* prefix : {".local/share/Steam/steamapps/compatdata/220/pfx/drive_c",
                             ".local/share/Steam/steamapps/compatdata/0/pfx/drive_c",
                             ".local/share/Steam/steamapps/compatdata/3111111111/pfx/drive_c",
                             ".local/share/Steam/steamapps/compatdata/notes/pfx/drive_c",
                             "mnt/games/SteamLibrary/steamapps/compatdata/1091500/pfx/drive_c",
                             "mnt/games/SteamLibrary/steamapps/compatdata/8930/pfx/drive_c",
                             "disk2/Steam Games/steamapps/compatdata/42/pfx/drive_c"}) {
    MakeFolder(prefix);
  }
  MakeManifest(".local/share/Steam", "220", "half way");
  MakeManifest("mnt/games/SteamLibrary", "1091500", "Cyber Town 2077");
  // The C++ text holds a backslash and a t, which the parser reads as a tab and the tidying turns
  // into a blank, giving the name with a single space.
  MakeManifest(".local/share/Steam", "8930", "Sid's Civilization\\tV");  // moved since: found in the other library
  MakeManifest("disk2/Steam Games", "42", "Ferrowick Online");

  // Named prefixes come first, sorted by name without regard to case: the lower-case name sorts
  // between the upper-case ones. Unnamed prefixes follow under "Steam <id>".
  EXPECT_EQ(Found(), (Prefixes{
                         {other + "/steamapps/compatdata/1091500/pfx/drive_c", "Cyber Town 2077"},
                         {older + "/steamapps/compatdata/42/pfx/drive_c", "Ferrowick Online"},
                         {At(".local/share/Steam/steamapps/compatdata/220/pfx/drive_c"), "half way"},
                         {other + "/steamapps/compatdata/8930/pfx/drive_c", "Sid's Civilization V"},
                         {At(".local/share/Steam/steamapps/compatdata/3111111111/pfx/drive_c"), "Steam 3111111111"},
                     }))
      << "the folder 0 and other names that are no app id are left out";
}

TEST_F(WinePrefixesTest, MalformedOrUnreadableSteamFilesCostOnlyWhatTheyWouldHaveGiven) {
  // Each of the four Steam prefixes has a manifest that yields no name, and each still lists as
  // "Steam <id>".
  MakeFolder(".local/share/Steam/steamapps/compatdata/10/pfx/drive_c");
  MakeFolder(".local/share/Steam/steamapps/compatdata/20/pfx/drive_c");
  MakeFolder(".local/share/Steam/steamapps/compatdata/30/pfx/drive_c");
  MakeFolder(".local/share/Steam/steamapps/compatdata/40/pfx/drive_c");
  MakeFolder("lib/steamapps/compatdata/50/pfx/drive_c");
  // The text stops inside the quoted path, and a value cut off before its closing quote is
  // dropped, so lib is no library.
  MakeFile(".local/share/Steam/steamapps/libraryfolders.vdf", "\"libraryfolders\" { \"1\" { \"path\" \"" + At("lib"));
  MakeFile(".local/share/Steam/steamapps/appmanifest_10.acf", "\"AppState\" { \"name\" \"Cut Off");
  MakeFile(".local/share/Steam/steamapps/appmanifest_20.acf", std::string("\0\xFF{{}}\"", 7));
  // A folder named like the manifest stands where the file should be and yields no name.
  MakeFolder(".local/share/Steam/steamapps/appmanifest_30.acf");
  // A FIFO blocks any open for reading until a writer appears. The list coming back at all shows
  // the reader does not wait on it.
  ASSERT_EQ(::mkfifo(At(".local/share/Steam/steamapps/appmanifest_40.acf").c_str(), 0600), 0);
  // Since lib is no library, its prefix 50 is absent whatever this manifest holds.
  MakeManifest("lib", "50", "");

  EXPECT_EQ(Found(), (Prefixes{
                         {At(".local/share/Steam/steamapps/compatdata/10/pfx/drive_c"), "Steam 10"},
                         {At(".local/share/Steam/steamapps/compatdata/20/pfx/drive_c"), "Steam 20"},
                         {At(".local/share/Steam/steamapps/compatdata/30/pfx/drive_c"), "Steam 30"},
                         {At(".local/share/Steam/steamapps/compatdata/40/pfx/drive_c"), "Steam 40"},
                     }))
      << "a library path cut off before its closing quote is no library; a FIFO is not waited on";
}

TEST(SteamFiles, LibraryFoldersAreTheAbsolutePathsOfNumberedEntries) {
  // SteamLibraryFolders works on the file's text, not on a path. In the current form, each
  // numbered block's path entry counts; in the older form, each numbered entry's own value counts.
  // Only non-empty absolute paths under a libraryfolders root are kept.
  const struct {
    const char* behaviour;
    std::string text;
    Folders expected;
  } cases[] = {
      {"current form",
       R"("libraryfolders" { "0" { "path" "/a" "apps" { "1" "2" } } "1" { "path" "/b c" } })",
       {"/a", "/b c"}},
      {"older form beside statistics",
       R"("LibraryFolders" { "TimeNextStatsReport" "/x" "1" "/a" "2" "/b" })",
       {"/a", "/b"}},
      {"relative, empty and named entries are skipped",
       R"("libraryfolders" { "0" { "path" "lib" } "1" { "path" "" } "x" { "path" "/x" } "2" { "label" "/y" } })",
       {}},
      {"the list must be a block", R"("libraryfolders" "/a")", {}},
      {"another root", R"("AppState" { "1" "/a" })", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SteamLibraryFolders(c.text), c.expected) << c.behaviour;
  }
}

TEST(SteamFiles, AppNameIsTidiedAndCutToFitAList) {
  // The name goes into the quoted value unescaped, so backslash escapes in a case reach the parser
  // as escapes: the C++ text \\t becomes a tab after parsing.
  const auto manifest = [](const std::string& name) {
    return "\"AppState\" { \"appid\" \"1\" \"name\" \"" + name + "\" }";
  };
  // A name of exactly kMaxPlaceLabelCharacters characters is kept whole. One character more cuts
  // it to one fewer plus an ellipsis, so the label keeps the limit's length.
  const std::string limit(kMaxPlaceLabelCharacters, 'x');
  const std::string kana = "ゲーム";  // three characters, nine bytes
  // The kana case has limit-2 x's plus three characters, one more than the limit. It is cut to
  // limit-2 x's, one kana and the ellipsis, never inside a character's bytes.
  const struct {
    const char* behaviour;
    std::string text;
    std::string expected;
  } cases[] = {
      {"plain name", manifest("Ferrowick Online"), "Ferrowick Online"},
      {"blanks trimmed and runs made one", manifest("  A \\t\\n B  "), "A B"},
      {"control bytes become blanks",
       manifest("A\x01\x7F"
                "B"),
       "A B"},
      {"exactly the limit stays whole", manifest(limit), limit},
      {"longer is cut with an ellipsis", manifest(limit + "y"), limit.substr(1) + "…"},
      {"cut between characters, not bytes", manifest(limit.substr(2) + kana), limit.substr(2) + "ゲ…"},
      {"no name", "\"AppState\" { \"appid\" \"1\" }", ""},
      {"blanks only", manifest(" \\t "), ""},
      {"name as a block", "\"AppState\" { \"name\" { } }", ""},
      {"name outside AppState", "\"name\" \"x\"", ""},
  };
  // An empty result means no name was found, whether the entry is missing, blank, a block or
  // outside AppState.
  for (const auto& c : cases) {
    EXPECT_EQ(SteamAppName(c.text), c.expected) << c.behaviour;
  }
}

}  // namespace
}  // namespace places

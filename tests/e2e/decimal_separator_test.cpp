// A user whose decimal separator is ",": a file as the game writes it (".")
// loads its values, and the next save writes them back in the user's form.

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "editor_test.h"

namespace e2e {
namespace {

class DecimalSeparatorTest : public EditorTest {
 protected:
  // A locale that defines only its numbers, with "," as the separator,
  // compiled into folder; false when the system cannot build locales.
  static bool CompileCommaLocale(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "source") << "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"\"\n"
                                        "grouping -1\nEND LC_NUMERIC\n";
    const std::string command = "localedef -c -i '" + (folder / "source").string() + "' -f UTF-8 '" +
                                (folder / "xx_COMMA.UTF-8").string() + "' >/dev/null 2>&1";
    [[maybe_unused]] const int ignored = std::system(command.c_str());
    return std::filesystem::exists(folder / "xx_COMMA.UTF-8" / "LC_NUMERIC");
  }
};

TEST_F(DecimalSeparatorTest, APointFileKeepsItsRealsUnderACommaLocale) {
  const std::string locales = Path("locales");
  if (!CompileCommaLocale(locales)) GTEST_SKIP() << "localedef cannot build locales here";
  const std::string game = Path("game.cfg");
  WriteFile(game, "[environment]\r\nmousesensitivity = 0.0025\r\neyeheight = 150.000000\r\n");
  WriteFile(StateFile(), StateFileText(10, 20, game));

  Start({.extraEnvironment = {"LC_NUMERIC=xx_COMMA.UTF-8", "LOCPATH=" + locales}});
  const auto window = X().WaitForWindow(Editor().Pid(), kMainWindowTitle);
  ASSERT_TRUE(window) << ErrorOutput();
  X().PressKeys(*window, {"Return"});  // the write button
  X().Close(*window);

  EXPECT_EQ(WaitForExit(), 0) << ErrorOutput();
  const std::string written = ReadFile(game);
  EXPECT_NE(written.find("mousesensitivity = 0,002500\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find("eyeheight = 150,000000\r\n"), std::string::npos) << written;
}

}  // namespace
}  // namespace e2e

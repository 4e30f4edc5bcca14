#include "platform/locale.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "common/temp_dir.h"

namespace platform {
namespace {

using test_support::TempDir;

struct Variables {
  const char* lcAll = nullptr;
  const char* lcNumeric = nullptr;
  const char* lang = nullptr;
  const char* locPath = nullptr;
};

// The separator as a process started with exactly these locale variables sees
// it. A child keeps the variables out of the rest of the suite, and keeps
// glibc's locale cache (never freed once LOCPATH is used) out of the leak check.
char SeparatorWith(const Variables& variables) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG", "LOCPATH"}) ::unsetenv(name);
    if (variables.lcAll) ::setenv("LC_ALL", variables.lcAll, 1);
    if (variables.lcNumeric) ::setenv("LC_NUMERIC", variables.lcNumeric, 1);
    if (variables.lang) ::setenv("LANG", variables.lang, 1);
    if (variables.locPath) ::setenv("LOCPATH", variables.locPath, 1);
    const char separator = DecimalSeparator();
    // The global locale must still be the C locale the program started with.
    const bool untouched = std::string(std::setlocale(LC_ALL, nullptr)) == "C";
    ::_exit(untouched ? static_cast<unsigned char>(separator) : 0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? static_cast<char>(WEXITSTATUS(status)) : '\0';
}

// Compiles a locale that defines only its numbers into folder; nullopt when
// the system cannot build locales.
std::optional<std::string> CompileNumericLocale(const TempDir& folder, const std::string& name,
                                                const std::string& decimalPoint) {
  std::ofstream(folder / "source") << "LC_NUMERIC\ndecimal_point \"" << decimalPoint
                                   << "\"\nthousands_sep \"\"\ngrouping -1\nEND LC_NUMERIC\n";
  const std::string command =
      "localedef -c -i '" + (folder / "source") + "' -f UTF-8 '" + (folder / name) + "' >/dev/null 2>&1";
  std::system(command.c_str());
  if (!std::ifstream(folder / name + "/LC_NUMERIC")) return std::nullopt;
  return name;
}

TEST(DecimalSeparator, PointWhenTheLocaleGivesNoneOrCannotBeLoaded) {
  const struct {
    const char* behaviour;
    Variables variables;
  } cases[] = {
      {"nothing set", {}},
      {"C", {.lcAll = "C"}},
      {"POSIX", {.lang = "POSIX"}},
      {"C.UTF-8", {.lcNumeric = "C.UTF-8"}},
      {"locale that is not installed", {.lcAll = "xx_NOWHERE.UTF-8"}},
      {"malformed name", {.lang = "../../etc"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SeparatorWith(c.variables), '.') << c.behaviour;
}

TEST(DecimalSeparator, FollowsTheUsersNumericLocale) {
  TempDir folder;
  const auto comma = CompileNumericLocale(folder, "xx_COMMA.UTF-8", "<U002C>");
  const auto arabic = CompileNumericLocale(folder, "xx_ARABIC.UTF-8", "<U066B>");
  if (!comma || !arabic) GTEST_SKIP() << "localedef cannot build locales here";

  const struct {
    const char* behaviour;
    Variables variables;
    char separator;
  } cases[] = {
      {"from LANG", {.lang = "xx_COMMA.UTF-8"}, ','},
      {"LC_NUMERIC before LANG", {.lcNumeric = "C", .lang = "xx_COMMA.UTF-8"}, '.'},
      {"LC_NUMERIC alone", {.lcNumeric = "xx_COMMA.UTF-8"}, ','},
      {"LC_ALL before LC_NUMERIC", {.lcAll = "C", .lcNumeric = "xx_COMMA.UTF-8"}, '.'},
      {"LC_ALL before LANG", {.lcAll = "xx_COMMA.UTF-8", .lang = "C"}, ','},
      {"symbol beyond ASCII", {.lcAll = "xx_ARABIC.UTF-8"}, '.'},
  };
  for (auto c : cases) {
    c.variables.locPath = folder.path().c_str();
    EXPECT_EQ(SeparatorWith(c.variables), c.separator) << c.behaviour;
  }
}

}  // namespace
}  // namespace platform

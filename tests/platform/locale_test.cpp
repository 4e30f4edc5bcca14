#include "platform/locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "temp_folder.h"

namespace platform {
namespace {

using testing::TempFolder;

// Sets the C library's locale variables for one test and puts them back.
class ScopedLocaleVariables {
 public:
  ScopedLocaleVariables() {
    for (const char* name : kNames) {
      if (const char* value = std::getenv(name)) saved_[name] = value;
      ::unsetenv(name);
    }
  }
  ~ScopedLocaleVariables() {
    for (const char* name : kNames) {
      const auto it = saved_.find(name);
      if (it == saved_.end()) {
        ::unsetenv(name);
      } else {
        ::setenv(name, it->second.c_str(), 1);
      }
    }
  }
  void set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

 private:
  static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG", "LOCPATH"};
  std::map<std::string, std::string> saved_;
};

// Compiles a locale that defines only its numbers into folder; nullopt when
// the system cannot build locales.
std::optional<std::string> CompileNumericLocale(const TempFolder& folder, const std::string& name,
                                                const std::string& decimalPoint) {
  std::ofstream(folder / "source") << "LC_NUMERIC\ndecimal_point \"" << decimalPoint
                                   << "\"\nthousands_sep \"\"\ngrouping -1\nEND LC_NUMERIC\n";
  const std::string command = "localedef -c -i '" + (folder / "source") + "' -f UTF-8 '" + (folder / name) +
                              "' >/dev/null 2>&1";
  std::system(command.c_str());
  if (!std::ifstream(folder / name + "/LC_NUMERIC")) return std::nullopt;
  return name;
}

TEST(DecimalSeparator, PointWhenTheLocaleGivesNoneOrCannotBeLoaded) {
  const struct {
    const char* behaviour;
    const char* variable;
    const char* value;
  } cases[] = {
      {"nothing set", nullptr, nullptr},
      {"C", "LC_ALL", "C"},
      {"POSIX", "LANG", "POSIX"},
      {"C.UTF-8", "LC_NUMERIC", "C.UTF-8"},
      {"locale that is not installed", "LC_ALL", "xx_NOWHERE.UTF-8"},
      {"malformed name", "LANG", "../../etc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    ScopedLocaleVariables variables;
    if (c.variable) variables.set(c.variable, c.value);
    EXPECT_EQ(DecimalSeparator(), '.');
  }
}

TEST(DecimalSeparator, FollowsTheUsersNumericLocale) {
  TempFolder folder;
  const auto comma = CompileNumericLocale(folder, "xx_COMMA.UTF-8", "<U002C>");
  const auto arabic = CompileNumericLocale(folder, "xx_ARABIC.UTF-8", "<U066B>");
  if (!comma || !arabic) GTEST_SKIP() << "localedef cannot build locales here";

  const struct {
    const char* behaviour;
    const char* lcAll;
    const char* lcNumeric;
    const char* lang;
    char separator;
  } cases[] = {
      {"from LANG", nullptr, nullptr, "xx_COMMA.UTF-8", ','},
      {"LC_NUMERIC before LANG", nullptr, "C", "xx_COMMA.UTF-8", '.'},
      {"LC_NUMERIC alone", nullptr, "xx_COMMA.UTF-8", nullptr, ','},
      {"LC_ALL before LC_NUMERIC", "C", "xx_COMMA.UTF-8", nullptr, '.'},
      {"LC_ALL alone", "xx_COMMA.UTF-8", nullptr, "C", ','},
      {"symbol beyond ASCII", "xx_ARABIC.UTF-8", nullptr, nullptr, '.'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    ScopedLocaleVariables variables;
    variables.set("LOCPATH", folder.path());
    if (c.lcAll) variables.set("LC_ALL", c.lcAll);
    if (c.lcNumeric) variables.set("LC_NUMERIC", c.lcNumeric);
    if (c.lang) variables.set("LANG", c.lang);
    EXPECT_EQ(DecimalSeparator(), c.separator);
  }
  // The process's own C locale was never switched.
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

}  // namespace
}  // namespace platform

// Real numbers while the process's C locale is a German one, compiled for the
// test with glibc's localedef.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/temp_dir.h"
#include "reals_under_process_locale.h"

namespace {

// Qt sets the process's locale from the user's at start-up; with a German
// one, printf and strtold would write and expect "," where the rules say
// nothing of the locale. The locale is compiled for the test.
class GermanNumericLocaleTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string command = "localedef -i de_DE -f UTF-8 '" + dir_ / "de_DE.UTF-8" + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 && !std::filesystem::exists(dir_ / "de_DE.UTF-8")) {
      GTEST_SKIP() << "localedef or the de_DE locale source is missing";
    }
    setenv("LOCPATH", dir_.path().c_str(), 1);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "the compiled locale cannot be set";
  }
  void TearDown() override {
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
  }

 private:
  test_support::TempDir dir_;
};

TEST_F(GermanNumericLocaleTest, RealsIgnoreTheProcessLocale) { test_support::ExpectRealsIgnoreTheProcessLocale(); }

}  // namespace

// Real numbers while the process's C locale is a German one, compiled for the
// test with glibc's localedef.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/temp_dir.h"
#include "config/typed_values.h"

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

TEST_F(GermanNumericLocaleTest, RealsIgnoreTheProcessLocale) {
  char check[16];
  std::snprintf(check, sizeof check, "%.1f", 1.5);
  ASSERT_STREQ(check, "1,5");  // the locale is in force

  EXPECT_EQ(config::FormatSixDecimals(-0.32768, '.'), "-0.327680");
  EXPECT_EQ(config::FormatSixDecimals(0.0078125, '.'), "0.007813");
  EXPECT_EQ(config::FormatSixDecimals(0.001, ','), "0,001000");
  EXPECT_EQ(config::ParseReal("0.0025", '.'), 0.0025L);
  EXPECT_EQ(config::ParseReal("0,0025", ','), 0.0025L);
  EXPECT_EQ(config::ParseReal("0.0025", ','), 0.0025L);
  EXPECT_EQ(config::ParseReal("0,0025", '.'), std::nullopt);
}

}  // namespace

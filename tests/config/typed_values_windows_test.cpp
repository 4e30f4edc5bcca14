// Real numbers while the C runtime's locale is a German one.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "config/typed_values.h"

namespace {

// Neither the program nor the libraries it links set the C runtime's locale;
// a German one here shows that real numbers would not follow it if one did.
class GermanNumericLocaleTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::setlocale(LC_NUMERIC, "German_Germany.1252")) GTEST_SKIP() << "no German locale";
  }
  void TearDown() override { std::setlocale(LC_NUMERIC, "C"); }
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

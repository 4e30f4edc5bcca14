#pragma once
// What the typed values must give whatever the process's C locale is: each
// system's suite sets a German one (its own way) and runs these checks.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "config/typed_values.h"

namespace test_support {

inline void ExpectRealsIgnoreTheProcessLocale() {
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

}  // namespace test_support

// Real numbers while the C runtime's locale is a German one.

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "reals_under_process_locale.h"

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

TEST_F(GermanNumericLocaleTest, RealsIgnoreTheProcessLocale) { test_support::ExpectRealsIgnoreTheProcessLocale(); }

}  // namespace

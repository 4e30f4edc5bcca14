// The decimal separator follows the user's regional decimal symbol, asked
// afresh at every call (the suite runs in a private Wine prefix, so changing
// the user's setting here touches nobody's).

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/locale.h"

namespace platform {
namespace {

// Sets the user's decimal symbol for one test, then puts the old one back.
class ScopedDecimalSymbol {
 public:
  explicit ScopedDecimalSymbol(const wchar_t* symbol) {
    wchar_t old[8] = {};
    ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, old, 8);
    old_ = old;
    set_ = ::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol) != FALSE;
  }
  ~ScopedDecimalSymbol() { ::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, old_.c_str()); }
  bool set() const { return set_; }

 private:
  std::wstring old_;
  bool set_ = false;
};

TEST(DecimalSeparator, FollowsTheUsersDecimalSymbol) {
  const struct {
    const char* behaviour;
    const wchar_t* symbol;
    char separator;
  } cases[] = {
      {"point", L".", '.'},
      {"comma", L",", ','},
      {"first character of a longer symbol", L",.", ','},
      {"symbol beyond ASCII", L"\x066B", '.'},
  };
  for (const auto& c : cases) {
    ScopedDecimalSymbol symbol(c.symbol);
    ASSERT_TRUE(symbol.set()) << c.behaviour;
    EXPECT_EQ(DecimalSeparator(), c.separator) << c.behaviour;
  }
}

TEST(DecimalSeparator, JapaneseDefaultIsThePoint) { EXPECT_EQ(DecimalSeparator(), '.'); }

}  // namespace
}  // namespace platform

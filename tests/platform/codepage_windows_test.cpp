// Configuration text is code page 932 whatever the system's ANSI code page:
// the suites run under Japanese and under Western settings.

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace platform {
namespace {

TEST(CodePage, Is932OnEverySystem) {
  for (int byte = 0; byte < 256; ++byte) {
    const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    EXPECT_EQ(IsLeadByte(static_cast<unsigned char>(byte)), lead) << byte;
  }
  // 山田太郎, and a character 932 lacks.
  EXPECT_EQ(CodePageToUtf8("\x8E\x52\x93\x63\x91\xBE\x98\x59"), "\u5C71\u7530\u592A\u90CE");
  EXPECT_EQ(Utf8ToCodePage("\u5C71\u7530\u592A\u90CE"), "\x8E\x52\x93\x63\x91\xBE\x98\x59");
  EXPECT_EQ(Utf8ToCodePage("J\u00FCrgen"), std::nullopt);
  EXPECT_EQ(Utf8ToCodePageLossy("J\u00FCrgen \u9234\u6728"), "J?rgen \x97\xE9\x96\xD8");
}

TEST(CodePage, ByteEightyIsTheControlCharacterOfWindowsTable) {
  EXPECT_EQ(CodePageToUtf8("a\x80"), "a\xC2\x80");
  EXPECT_EQ(Utf8ToCodePage("\xC2\x80"), "\x80");
}

}  // namespace
}  // namespace platform

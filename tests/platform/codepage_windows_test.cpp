// The code page on Windows is the system's ANSI code page: the suite runs
// with Japanese settings, where it is 932.

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace platform {
namespace {

TEST(CodePage, IsTheAnsiCodePage) {
  ASSERT_EQ(::GetACP(), 932u) << "the suite must run with Japanese settings (LANG=ja_JP.UTF-8 under Wine)";
  for (int byte = 0; byte < 256; ++byte) {
    EXPECT_EQ(IsLeadByte(static_cast<unsigned char>(byte)), ::IsDBCSLeadByte(static_cast<BYTE>(byte)) != FALSE)
        << byte;
  }
}

TEST(CodePage, ByteEightyIsTheControlCharacterOfWindowsTable) {
  EXPECT_EQ(CodePageToUtf8("a\x80"), "a\xC2\x80");
  EXPECT_EQ(Utf8ToCodePage("\xC2\x80"), "\x80");
}

}  // namespace
}  // namespace platform

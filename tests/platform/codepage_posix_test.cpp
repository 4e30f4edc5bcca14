// The code page on Linux is glibc's CP932, the Windows table without the
// bytes Windows maps to control and private-use characters.

#include <gtest/gtest.h>

#include <optional>

#include "platform/codepage.h"

namespace platform {
namespace {

TEST(CodePage, ByteEightyIsNoCharacter) {
  EXPECT_EQ(CodePageToUtf8("a\x80"), std::nullopt);
  EXPECT_EQ(Utf8ToCodePage("\xC2\x80"), std::nullopt);
}

}  // namespace
}  // namespace platform

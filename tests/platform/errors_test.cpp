/*
 * Checks that each error type reports its class name and a fixed message, that what() gives the
 * same text as message(), and that a file name goes into the message exactly once, literally and
 * byte for byte. Cases run from a table, one trace label each.
 */
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

struct ErrorCase {
  const char* behaviour;
  Exception error;
  std::string className;
  std::string message;
};

TEST(Errors, CarryTheirTypeNameAndExactMessage) {
  const ErrorCase cases[] = {
      {"open names the file", EFOpenError("C:\\x\\a.cfg"), "EFOpenError", "ファイル C:\\x\\a.cfg は開けません"},
      {"create names the file", EFCreateError("/tmp/b.ini"), "EFCreateError", "ファイル /tmp/b.ini を作成できません"},
      {"empty name leaves two blanks", EFCreateError(""), "EFCreateError", "ファイル  を作成できません"},
      {"write", EWriteError(), "EWriteError", "ストリームへの書き込みエラー"},
      {"overflow", EOverflow(), "EOverflow", "浮動小数点数のオーバーフロー"},
      {"invalid operation", EInvalidOp(), "EInvalidOp", "不正な浮動小数点数演算命令"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    EXPECT_EQ(c.error.className(), c.className);
    EXPECT_EQ(c.error.message(), c.message);
    EXPECT_STREQ(c.error.what(), c.message.c_str());
  }
}

TEST(Errors, FileNameHoldingPercentSIsSubstitutedOnce) {
  EXPECT_EQ(EFOpenError("%s.cfg").message(), "ファイル %s.cfg は開けません");
  EXPECT_EQ(EFCreateError("a%s%sb").message(), "ファイル a%s%sb を作成できません");
  // A %s inside the substituted name is not expanded again, and a pattern without a marker comes
  // back unchanged.
  EXPECT_EQ(FormatWithFileName("<%s>", "%s"), "<%s>");
  EXPECT_EQ(FormatWithFileName("no marker", "x"), "no marker");
}

// Every byte of the name reaches the message, a NUL too.
TEST(Errors, FileNameKeepsEveryByte) {
  // The explicit length 7 keeps the embedded NUL and the bytes after it; building from the literal
  // alone would stop at the NUL.
  const std::string name{"\x95\x5C\0z\xE8\xA1\xA8", 7};
  EXPECT_EQ(EFCreateError(name).message(), "ファイル " + name + " を作成できません");
}

}  // namespace
}  // namespace platform

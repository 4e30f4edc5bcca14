/*
 * Both helpers are checked against tables of input and expected output. GetLongHint keeps what
 * follows the first "|", or the whole text when there is none. ExceptionText appends one "."
 * except to empty text and to text whose last byte, per these cases, is "." or sorts before it.
 */
#include "design/text_rules.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

TEST(GetLongHint, IsTheTextAfterTheFirstBarOrTheWholeText) {
  const struct {
    std::string_view hint, longPart;
  } cases[] = {
      {"", ""},  {"whole", "whole"}, {"short|long", "long"}, {"a|b|c", "b|c"},
      {"|", ""}, {"表示|ポ", "ポ"},  {"ポ表", "ポ表"},  // in Shift-JIS ポ's second byte is "|"; in UTF-8 no byte is
  };
  // Every case runs under one test name, so SCOPED_TRACE labels any failure with the input that
  // caused it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hint);
    EXPECT_EQ(design::GetLongHint(c.hint), c.longPart);
  }
}

TEST(ExceptionText, EndsAMessageWithOneDotUnlessItIsClosedAlready) {
  const struct {
    std::string_view message, shown;
  } cases[] = {
      {"", ""},
      {"ファイル a.cfg を作成できません", "ファイル a.cfg を作成できません."},
      {"done.", "done."},
      {"(see above)", "(see above)"},
      {"stop!", "stop!"},
      {"trailing blank ", "trailing blank "},
      {"digit 7", "digit 7."},
      {"slash/", "slash/."},  // "/" sorts after "."
      {"終わり。", "終わり。."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(design::ExceptionText(c.message), c.shown);
  }
}

}  // namespace

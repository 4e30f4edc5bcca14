// Whole numbers, flags and reals as INI text.

#include "config/typed_values.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "platform/errors.h"
#include "common/temp_dir.h"

namespace {

using config::IniDocument;

// The smallest 32-bit signed value, -2147483648. The decimal "Smallest" row and the hex row with
// only the top bit set must both yield it.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// A document holding one entry "[s] k=<value>".
IniDocument WithValue(const std::string& value) {
  // Every parameterized reader test below looks up section "s", key "k" here, so each row's text
  // is checked through the document as well as through the bare parser.
  IniDocument doc;
  doc.WriteString("s", "k", value);
  return doc;
}

// ----------------------------------------------------------- whole numbers

struct WholeRow {
  const char* name;
  std::string text;
  // nullopt marks text that ParseWholeNumber must reject; ReadWholeNumber then falls back to its
  // default.
  std::optional<std::int32_t> value;
};

class WholeNumberTest : public testing::TestWithParam<WholeRow> {};

TEST_P(WholeNumberTest, ParsesWhollyValidTextOnly) {
  const WholeRow& row = GetParam();
  EXPECT_EQ(config::ParseWholeNumber(row.text), row.value);
  // No row expects 77, so a rejected text returning the default can never pass as a parsed value.
  EXPECT_EQ(config::ReadWholeNumber(WithValue(row.text), "s", "k", 77), row.value.value_or(77));
}

// Hex is accepted after 0x, 0X, $, x or X, and a minus before a hex prefix is ignored: "-0x10"
// gives 16. Hex text is taken as 32 bits and read as signed, so $FFFFFFFF gives -1 and $80000000
// gives kMin. Leading zeros never count toward overflow, and only leading spaces are allowed.
INSTANTIATE_TEST_SUITE_P(
    Valid, WholeNumberTest,
    testing::Values(WholeRow{"Decimal", "42", 42}, WholeRow{"LeadingBlanks", "  42", 42},
                    WholeRow{"PlusSign", "+42", 42}, WholeRow{"LeadingZeros", "0042", 42}, WholeRow{"Zero", "0", 0},
                    WholeRow{"MinusZero", "-0", 0}, WholeRow{"ZeroXPrefix", "0x2A", 42},
                    WholeRow{"UpperZeroXPrefix", "0X2a", 42}, WholeRow{"DollarPrefix", "$2A", 42},
                    WholeRow{"XPrefix", "x2A", 42}, WholeRow{"UpperXPrefix", "X2a", 42},
                    WholeRow{"ZeroXAfterBlanks", "  0x2A", 42}, WholeRow{"HexIgnoresMinus", "-0x10", 16},
                    WholeRow{"HexIgnoresMinusAfterDollar", "-$10", 16}, WholeRow{"HexAfterPlus", "+x10", 16},
                    WholeRow{"Smallest", "-2147483648", kMin}, WholeRow{"Largest", "2147483647", 2147483647},
                    WholeRow{"HexAllOnesIsMinusOne", "$FFFFFFFF", -1},
                    WholeRow{"ZeroXAllOnesIsMinusOne", "0xFFFFFFFF", -1},
                    WholeRow{"HexTopBitIsNegative", "$80000000", kMin},
                    WholeRow{"HexLeadingZerosDoNotOverflow", "$000000000001", 1}),
    [](const testing::TestParamInfo<WholeRow>& info) { return std::string(info.param.name); });

// A trailing blank, a leading tab, a lone prefix or sign, and anything after the digits are all
// rejected. Values outside int32 are refused rather than wrapped, and so are more than 32 bits of
// hex. The NUL row builds its string with an explicit length of 3, so the NUL stays inside the
// text instead of ending it at "4".
INSTANTIATE_TEST_SUITE_P(
    Invalid, WholeNumberTest,
    testing::Values(WholeRow{"Empty", "", std::nullopt}, WholeRow{"TrailingBlank", "42 ", std::nullopt},
                    WholeRow{"DecimalPoint", "4.2", std::nullopt}, WholeRow{"Word", "forty", std::nullopt},
                    WholeRow{"TooLarge", "2147483648", std::nullopt}, WholeRow{"TooSmall", "-2147483649", std::nullopt},
                    WholeRow{"FarTooLargeDoesNotWrap", "99999999999999999999", std::nullopt},
                    WholeRow{"HexBeyond32Bits", "$100000000", std::nullopt}, WholeRow{"ZeroXAlone", "0x", std::nullopt},
                    WholeRow{"DollarAlone", "$", std::nullopt}, WholeRow{"SignAlone", "-", std::nullopt},
                    WholeRow{"BlanksAlone", "   ", std::nullopt}, WholeRow{"TabIsNoBlank", "\t42", std::nullopt},
                    WholeRow{"BlankAfterSign", "- 42", std::nullopt}, WholeRow{"TwoSigns", "--1", std::nullopt},
                    WholeRow{"BlankAfterZeroX", "0x 5", std::nullopt}, WholeRow{"SignAfterZeroX", "0x-5", std::nullopt},
                    WholeRow{"BadHexDigit", "$2G", std::nullopt}, WholeRow{"HexTrailingBlank", "$2A ", std::nullopt},
                    WholeRow{"NulInside",
                             std::string("4\0"
                                         "2",
                                         3),
                             std::nullopt}),
    [](const testing::TestParamInfo<WholeRow>& info) { return std::string(info.param.name); });

TEST(WholeNumberOutputTest, WritesPlainDecimal) {
  EXPECT_EQ(config::FormatWholeNumber(0), "0");
  EXPECT_EQ(config::FormatWholeNumber(1000), "1000");
  EXPECT_EQ(config::FormatWholeNumber(-5), "-5");
  EXPECT_EQ(config::FormatWholeNumber(kMin), "-2147483648");
  EXPECT_EQ(config::FormatWholeNumber(2147483647), "2147483647");

  IniDocument doc;
  config::WriteWholeNumber(doc, "MainForm", "Left", -120);
  // PlainText writes key=value with no spaces, ends lines with CRLF and closes the section with a
  // blank line.
  EXPECT_EQ(doc.PlainText(), "[MainForm]\r\nLeft=-120\r\n\r\n");
  // Section and key lookup ignore letter case: "mainform"/"left" finds what was written as
  // "MainForm"/"Left".
  EXPECT_EQ(config::ReadWholeNumber(doc, "mainform", "left", 0), -120);
  EXPECT_EQ(config::ReadWholeNumber(doc, "MainForm", "Top", 33), 33);
}

// ------------------------------------------------------------------ flags

struct FlagRow {
  const char* name;
  std::string text;
  std::optional<bool> value;  // nullopt: the default
};

class FlagTest : public testing::TestWithParam<FlagRow> {};

// Each row is read once with true and once with false as the default. A parsed row must give the
// same answer both times, and a nullopt row must echo whichever default is passed.
TEST_P(FlagTest, ReadsNonZeroAsTrue) {
  const FlagRow& row = GetParam();
  const IniDocument doc = WithValue(row.text);
  EXPECT_EQ(config::ReadFlag(doc, "s", "k", true), row.value.value_or(true));
  EXPECT_EQ(config::ReadFlag(doc, "s", "k", false), row.value.value_or(false));
}

// Any nonzero whole number is true, including -1 and hex 0x1. Words such as "true" and "yes", and
// empty text, are not whole numbers, so the default comes back.
INSTANTIATE_TEST_SUITE_P(Texts, FlagTest,
                         testing::Values(FlagRow{"One", "1", true}, FlagRow{"Two", "2", true},
                                         FlagRow{"MinusOne", "-1", true}, FlagRow{"HexOne", "0x1", true},
                                         FlagRow{"Zero", "0", false}, FlagRow{"HexZero", "0x0", false},
                                         FlagRow{"True", "true", std::nullopt}, FlagRow{"Yes", "yes", std::nullopt},
                                         FlagRow{"Empty", "", std::nullopt}),
                         [](const testing::TestParamInfo<FlagRow>& info) { return std::string(info.param.name); });

TEST(FlagOutputTest, WritesOneOrZero) {
  IniDocument doc;
  config::WriteFlag(doc, "environment", "lights", true);
  config::WriteFlag(doc, "environment", "shadow", false);
  // Flags are stored as 1 or 0, in the same unspaced form as whole numbers.
  EXPECT_EQ(doc.PlainText(), "[environment]\r\nlights=1\r\nshadow=0\r\n\r\n");
  EXPECT_TRUE(config::ReadFlag(doc, "environment", "missing", true));
  EXPECT_FALSE(config::ReadFlag(doc, "environment", "missing", false));
}

// ------------------------------------------------------------------ reals

struct RealRow {
  const char* name;
  std::string text;
  // The decimal separator handed to ReadReal.
  char separator;
  std::optional<double> value;  // nullopt: the default
};

// A default that no valid row produces, so a fallback is never mistaken for a parsed value.
constexpr double kRealDefault = 9.5;

class RealTest : public testing::TestWithParam<RealRow> {};

TEST_P(RealTest, ReadsTheValueOrTheDefault) {
  const RealRow& row = GetParam();
  const double read = config::ReadReal(WithValue(row.text), "s", "k", kRealDefault, row.separator);
  const double expected = row.value.value_or(kRealDefault);
  EXPECT_EQ(read, expected);
  // EXPECT_EQ counts -0.0 equal to 0.0, so the sign bit is compared on its own. That is what makes
  // "MinusZero" demand -0.0 and the underflow rows demand +0.0.
  EXPECT_EQ(std::signbit(read), std::signbit(expected));
}

// Unlike whole numbers, reals may have spaces on both sides. Text below the double range reads as
// 0.0 rather than failing. "1.7976931348623158e308" rounds down to DBL_MAX. Under a separator
// other than '.', both that separator and '.' are accepted, as the PointUnder rows show.
INSTANTIATE_TEST_SUITE_P(
    Valid, RealTest,
    testing::Values(
        RealRow{"Plain", "0.0025", '.', 0.0025}, RealRow{"TrailingZeros", "0.002500", '.', 0.0025},
        RealRow{"Exponent", "2.5e-3", '.', 0.0025}, RealRow{"UpperExponent", "25E-4", '.', 0.0025},
        RealRow{"BlanksAround", " 0.0025 ", '.', 0.0025}, RealRow{"PlusSign", "+0.0025", '.', 0.0025},
        RealRow{"Negative", "-0.32768", '.', -0.32768}, RealRow{"MinusZero", "-0", '.', -0.0},
        RealRow{"Whole", "130", '.', 130.0}, RealRow{"SeparatorLast", "5.", '.', 5.0},
        RealRow{"SeparatorFirst", ".5", '.', 0.5}, RealRow{"ExponentPlus", "1e+2", '.', 100.0},
        RealRow{"ExponentBelow500", "1e-499", '.', 0.0}, RealRow{"TooSmallForDoubleIsZero", "1e-400", '.', 0.0},
        RealRow{"SmallestSubnormal", "4.9406564584124654e-324", '.', 4.9406564584124654e-324},
        RealRow{"RoundsDownToLargestDouble", "1.7976931348623158e308", '.', DBL_MAX},
        RealRow{"CommaSeparator", "0,001000", ',', 0.001}, RealRow{"CommaWithExponent", "1,5e2", ',', 150.0},
        // Files written where the separator is "." keep their values.
        RealRow{"PointUnderComma", "0.001000", ',', 0.001}, RealRow{"SensitivityUnderComma", "0.0025", ',', 0.0025},
        RealRow{"EyeHeightUnderComma", "150.000000", ',', 150.0},
        RealRow{"PointWithExponentUnderComma", "-2.5E-3", ',', -0.0025},
        RealRow{"PointFirstUnderComma", ".5", ',', 0.5}, RealRow{"PointUnderOtherSeparator", " 1.5 ", '\'', 1.5},
        RealRow{"OtherSeparator", "1'5", '\'', 1.5}),
    [](const testing::TestParamInfo<RealRow>& info) { return std::string(info.param.name); });

// These rows fall back to the default rather than raising an error. They cover a comma under '.',
// any mix of separators, repeated points, inf, nan, hex floats, exponents lacking digits, a tab,
// and a blank inside the number. Text beyond even extended precision, such as 1e4933, also reads
// as the default, while 1e4931 overflows instead (see the rows below).
INSTANTIATE_TEST_SUITE_P(
    Invalid, RealTest,
    testing::Values(
        RealRow{"Empty", "", '.', std::nullopt}, RealRow{"CommaUnderPoint", "0,0025", '.', std::nullopt},
        RealRow{"ThousandsSeparator", "1,000.5", '.', std::nullopt},
        RealRow{"CommaAndPointUnderComma", "1,000.5", ',', std::nullopt},
        RealRow{"PointAndCommaUnderComma", "1.000,5", ',', std::nullopt},
        RealRow{"TwoPointsUnderComma", "1.2.3", ',', std::nullopt},
        RealRow{"CommaUnderOtherSeparator", "1,5", '\'', std::nullopt},
        RealRow{"TrailingLetter", "0.0025x", '.', std::nullopt}, RealRow{"Infinity", "inf", '.', std::nullopt},
        RealRow{"NotANumber", "nan", '.', std::nullopt}, RealRow{"Hexadecimal", "0x1p3", '.', std::nullopt},
        RealRow{"TwoSeparators", "1.2.3", '.', std::nullopt}, RealRow{"SeparatorAlone", ".", '.', std::nullopt},
        RealRow{"ExponentAlone", "e5", '.', std::nullopt}, RealRow{"ExponentWithoutDigits", "1e", '.', std::nullopt},
        RealRow{"ExponentSignWithoutDigits", "1e+", '.', std::nullopt},
        RealRow{"BlankAfterSign", "- 1", '.', std::nullopt}, RealRow{"BlankBeforeExponent", "1 e5", '.', std::nullopt},
        RealRow{"TabIsNoBlank", "\t1", '.', std::nullopt},
        RealRow{"ExponentDigitLeftOver", "1e5000", '.', std::nullopt},
        RealRow{"NegativeExponentDigitLeftOver", "1e-5000", '.', std::nullopt},
        RealRow{"BeyondExtendedPrecision", "1e4933", '.', std::nullopt},
        RealRow{"ManyDigitsBeyondExtended", "9" + std::string(5000, '9'), '.', std::nullopt}),
    [](const testing::TestParamInfo<RealRow>& info) { return std::string(info.param.name); });

struct OverflowRow {
  const char* name;
  std::string text;
};

class RealOverflowTest : public testing::TestWithParam<OverflowRow> {};

TEST_P(RealOverflowTest, BeyondDoubleRangeIsTheOverflowError) {
  const IniDocument doc = WithValue(GetParam().text);
  try {
    config::ReadReal(doc, "s", "k", kRealDefault, '.');
    // Reached only when ReadReal returns normally. Any exception other than EOverflow escapes the
    // catch and fails the test as well.
    FAIL() << "no error";
  } catch (const platform::EOverflow& error) {
    // The message text is compared exactly, character for character.
    EXPECT_EQ(error.message(), "浮動小数点数のオーバーフロー");
  }
}

// Each row fits in extended precision but not in a double. "1.7976931348623159e308" lies past
// DBL_MAX by enough to round to infinity. The last row is 1 followed by 400 zeros.
INSTANTIATE_TEST_SUITE_P(Texts, RealOverflowTest,
                         testing::Values(OverflowRow{"Exponent400", "1e400"}, OverflowRow{"Exponent500", "1e500"},
                                         OverflowRow{"Negative", "-1e400"},
                                         OverflowRow{"NearTheExtendedLimit", "1e4931"},
                                         OverflowRow{"RoundsUpToInfinity", "1.7976931348623159e308"},
                                         OverflowRow{"ManyDigits", "1" + std::string(400, '0')}),
                         [](const testing::TestParamInfo<OverflowRow>& info) { return std::string(info.param.name); });

// ParseReal yields an optional long double. Comparing against long double literals checks that the
// text is rounded once, in extended precision, with no intermediate double.
TEST(RealParseTest, RoundsCorrectlyInExtendedPrecision) {
  EXPECT_EQ(config::ParseReal("0.1", '.'), 0.1L);
  EXPECT_EQ(config::ParseReal("1,5", ','), 1.5L);
  EXPECT_EQ(config::ParseReal("0.3333333333333333333333333", '.'), 0.3333333333333333333333333L);
  // Digits on both sides of the separator combine with the exponent: 123456789.123456789e-3 is
  // 123456.789123456789.
  EXPECT_EQ(config::ParseReal("123456789.123456789e-3", '.'), 123456.789123456789L);
  // Beyond double, within extended.
  EXPECT_EQ(config::ParseReal("1e400", '.'), 1e400L);
  // 1e4933 lies beyond the extended range, so nothing is returned.
  EXPECT_EQ(config::ParseReal("1e4933", '.'), std::nullopt);
}

TEST(RealParseTest, MissingKeyGivesTheDefault) {
  const IniDocument doc;
  // An empty document has no section at all, yet the default still comes back unchanged.
  EXPECT_EQ(config::ReadReal(doc, "environment", "eyeheight", 1.25, '.'), 1.25);
}

// ------------------------------------------------------ six-decimal form

struct SixRow {
  const char* name;
  double value;
  char separator;
  std::string text;
};

class SixDecimalsTest : public testing::TestWithParam<SixRow> {};

TEST_P(SixDecimalsTest, FormatsWithSixDecimals) {
  const SixRow& row = GetParam();
  // The result is rounded half away from zero on the exact binary value, never on the decimal
  // literal. For example, 0.0078125 is exactly 2^-7; its seventh decimal is a true 5, so it
  // becomes 0.007813. A result that rounds to zero loses its minus sign, infinities and NaN print
  // as INF, -INF and NAN, and the separator replaces '.'.
  EXPECT_EQ(config::FormatSixDecimals(row.value, row.separator), row.text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SixDecimalsTest,
    testing::Values(SixRow{"Whole", 130, '.', "130.000000"}, SixRow{"Thousandth", 0.001, '.', "0.001000"},
                    SixRow{"Hundredth", 0.01, '.', "0.010000"}, SixRow{"Zero", 0, '.', "0.000000"},
                    SixRow{"Negative", -0.32768, '.', "-0.327680"}, SixRow{"CommaSeparator", 0.001, ',', "0,001000"},
                    SixRow{"NegativeComma", -1.5, ',', "-1,500000"}, SixRow{"Third", 1.0 / 3, '.', "0.333333"},
                    SixRow{"TwoThirdsRoundsUp", 2.0 / 3, '.', "0.666667"},
                    SixRow{"ExactHalfRoundsAwayFromZero", 0.0078125, '.', "0.007813"},
                    SixRow{"NegativeExactHalfRoundsAwayFromZero", -0.0078125, '.', "-0.007813"},
                    SixRow{"CarryIntoTheWholePart", 9.99999975, '.', "10.000000"},
                    SixRow{"LargeWhole", 1e20, '.', "100000000000000000000.000000"},
                    SixRow{"MinusZeroHasNoSign", -0.0, '.', "0.000000"},
                    SixRow{"NegativeRoundingToZeroHasNoSign", -0.0000001, '.', "0.000000"},
                    SixRow{"NegativeTinyHasNoSign", -DBL_MIN, '.', "0.000000"},
                    SixRow{"SmallestSubnormal", 4.9406564584124654e-324, '.', "0.000000"},
                    SixRow{"NegativeRoundingAwayFromZero", -0.0000006, '.', "-0.000001"},
                    // The double nearest 0.0000005 lies just below the half, the one
                    // nearest 0.0000015 just above: the binary value decides.
                    SixRow{"JustBelowAHalfRoundsDown", 0.0000005, '.', "0.000000"},
                    SixRow{"JustAboveAHalfRoundsUp", 0.0000015, '.', "0.000002"},
                    SixRow{"NegativeJustAboveAHalfRoundsAwayFromZero", -0.0000015, '.', "-0.000002"},
                    SixRow{"QuarterOfAMillionthRoundsDown", 2.5e-7, '.', "0.000000"},
                    SixRow{"NegativeQuarterOfAMillionthHasNoSign", -2.5e-7, '.', "0.000000"},
                    SixRow{"NegativeCarryIntoTheWholePart", -0.9999995, '.', "-1.000000"},
                    SixRow{"NegativeLargeWhole", -1e20, '.', "-100000000000000000000.000000"},
                    SixRow{"SensitivityStep", 123.0 / 100000, '.', "0.001230"},
                    SixRow{"Infinity", HUGE_VAL, '.', "INF"}, SixRow{"NegativeInfinity", -HUGE_VAL, '.', "-INF"},
                    SixRow{"NotANumber", NAN, '.', "NAN"}),
    [](const testing::TestParamInfo<SixRow>& info) { return std::string(info.param.name); });

// Every spinner position the editor writes: position / 100000 and the position
// itself, whose decimal digits no binary error may change.
TEST(SixDecimalsOutputTest, EverySpinnerPositionIsWrittenExactly) {
  // Position p must print as "0.", p/100 in three digits, p%100 in two, then "0". For example,
  // p=123 gives "001" and "23", so "0.001230", and p=1000 gives "0.010000".
  for (int position = 0; position <= 1000; ++position) {
    char sensitivity[16];
    // Sixteen bytes hold the eight-character result and its terminator.
    std::snprintf(sensitivity, sizeof sensitivity, "0.%03d%02d0", position / 100, position % 100);
    EXPECT_EQ(config::FormatSixDecimals(position / 100000.0, '.'), sensitivity) << position;
    EXPECT_EQ(config::FormatSixDecimals(position, '.'), std::to_string(position) + ".000000") << position;
  }
}

TEST(SixDecimalsOutputTest, LargestDoubleKeepsEveryDigit) {
  const std::string text = config::FormatSixDecimals(DBL_MAX, '.');
  // DBL_MAX has 309 integer digits; the separator and six decimals add 7. All digits of the exact
  // binary value appear, not a shortened form.
  EXPECT_EQ(text.size(), 309u + 7u);
  EXPECT_TRUE(text.starts_with("179769313486231570814527423731704356798070567525844996598917476803"));
  EXPECT_TRUE(text.ends_with("858368.000000"));
}

TEST(SixDecimalsOutputTest, WrittenRealReadsBack) {
  IniDocument doc;
  config::WriteSixDecimalReal(doc, "environment", "mousesensitivity", 0.001, ',');
  config::WriteSixDecimalReal(doc, "environment", "eyeheight", 130, '.');
  // SpacedText puts " = " around each value. Each write picks its own separator, so one section
  // can hold a ',' value and a '.' value.
  EXPECT_EQ(doc.SpacedText(), "[environment]\r\nmousesensitivity = 0,001000\r\neyeheight = 130.000000\r\n\r\n");
  EXPECT_EQ(config::ReadReal(doc, "environment", "mousesensitivity", 0, ','), 0.001);
  // "0,001000" read under '.' is invalid, because a comma is accepted only when it is the given
  // separator, so the default 7 comes back.
  EXPECT_EQ(config::ReadReal(doc, "environment", "mousesensitivity", 7, '.'), 7);
  EXPECT_EQ(config::ReadReal(doc, "environment", "eyeheight", 0, '.'), 130);
}

}  // namespace

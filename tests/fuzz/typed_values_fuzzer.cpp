// Whole numbers and reals as INI text, on any bytes. The input is read as a
// text for the parsers; its first 4 and 8 bytes are also taken as a whole
// number and a double for the formatters.
//
// Invariants:
// - a whole number parsed from any text prints as a text that parses to the
//   same number, and a decimal text gives what a plain decimal reading gives;
// - every whole number's decimal text and "$" hex text parse back to it;
// - a real text reads the same with "." as separator as it does with "," in
//   place of each "." and "," as separator, and as it does unchanged with ","
//   as separator (a "." is read under a comma locale too);
// - the six-decimal form of every finite double has one "-" at most, digits,
//   the separator and six digits, parses back to within half a millionth
//   (plus the double's own rounding), and that value prints the same text.
// - reading a real through a document gives the parsed value, the default
//   for an invalid text, and the overflow error beyond the double range.

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "config/ini_document.h"
#include "config/typed_values.h"
#include "fuzz_check.h"
#include "platform/errors.h"

namespace {

using config::FormatSixDecimals;
using config::FormatWholeNumber;
using config::ParseReal;
using config::ParseWholeNumber;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void CheckWholeNumberText(std::string_view text) {
  const std::optional<std::int32_t> value = ParseWholeNumber(text);
  if (!value) return;
  FUZZ_CHECK(ParseWholeNumber(FormatWholeNumber(*value)) == value);
  if (text.find_first_of("$xX") != std::string_view::npos) return;
  // Decimal: blanks, a sign, digits.
  std::string_view digits = text.substr(text.find_first_not_of(' '));
  if (digits.front() == '+') digits.remove_prefix(1);
  std::int32_t decimal = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), decimal);
  FUZZ_CHECK(error == std::errc() && end == digits.data() + digits.size());
  FUZZ_CHECK(decimal == *value);
}

void CheckWholeNumber(std::int32_t value) {
  const std::string text = FormatWholeNumber(value);
  FUZZ_CHECK(ParseWholeNumber(text) == value);
  char hex[16];
  std::snprintf(hex, sizeof hex, "$%" PRIX32, static_cast<std::uint32_t>(value));
  FUZZ_CHECK(ParseWholeNumber(hex) == value);
}

// The text with "." and "," swapped.
std::string Swapped(std::string_view text) {
  std::string swapped(text);
  for (char& c : swapped) {
    if (c == '.') {
      c = ',';
    } else if (c == ',') {
      c = '.';
    }
  }
  return swapped;
}

void CheckSixDecimals(double value, char separator) {
  if (!std::isfinite(value)) return;
  const std::string text = FormatSixDecimals(value, separator);
  const std::size_t digitsFrom = text.front() == '-' ? 1 : 0;
  FUZZ_CHECK(text.size() >= digitsFrom + 8);
  const std::size_t point = text.size() - 7;
  FUZZ_CHECK(text[point] == separator);
  for (std::size_t i = digitsFrom; i < text.size(); ++i) FUZZ_CHECK(i == point || IsDigit(text[i]));

  const std::optional<long double> back = ParseReal(text, separator);
  FUZZ_CHECK(back.has_value());
  const long double error = std::fabs(*back - static_cast<long double>(value));
  FUZZ_CHECK(error <= 5e-7L * (1 + 1e-9L) + std::fabs(static_cast<long double>(value)) * 1e-18L);
  FUZZ_CHECK_BYTES(FormatSixDecimals(static_cast<double>(*back), separator), text);
}

void CheckRealText(std::string_view text) {
  const std::optional<long double> value = ParseReal(text, '.');
  if (value) {
    FUZZ_CHECK(std::isfinite(*value));
    const std::optional<long double> comma = ParseReal(Swapped(text), ',');
    FUZZ_CHECK(comma.has_value() && *comma == *value);
    const std::optional<long double> point = ParseReal(text, ',');
    FUZZ_CHECK(point.has_value() && *point == *value);
  }

  // Through a document, as a load reads it.
  config::IniDocument doc;
  doc.WriteString("s", "k", text);
  constexpr double kDefault = -12345.5;
  try {
    const double read = config::ReadReal(doc, "s", "k", kDefault, '.');
    if (!value) {
      FUZZ_CHECK(read == kDefault);
    } else {
      FUZZ_CHECK(std::isfinite(read));
      FUZZ_CHECK(read == static_cast<double>(*value));
    }
  } catch (const platform::EOverflow&) {
    FUZZ_CHECK(value && std::fabs(*value) > std::numeric_limits<double>::max());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckWholeNumberText(text);
  CheckRealText(text);
  for (const char separator : {'.', ','}) {
    if (const std::optional<long double> value = ParseReal(text, separator)) {
      if (std::fabs(*value) <= std::numeric_limits<double>::max()) {
        CheckSixDecimals(static_cast<double>(*value), separator);
      }
    }
  }

  if (size >= sizeof(std::int32_t)) {
    std::int32_t value;
    std::memcpy(&value, data, sizeof value);
    CheckWholeNumber(value);
  }
  if (size >= sizeof(double)) {
    double value;
    std::memcpy(&value, data, sizeof value);
    CheckSixDecimals(value, '.');
    CheckSixDecimals(value, ',');
  }
  return 0;
}

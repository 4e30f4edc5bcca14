#include "config/typed_values.h"

#include <charconv>
#include <cmath>

#include "platform/errors.h"
#include "platform/locale.h"

namespace config {

namespace {

bool IsDigit(char byte) { return byte >= '0' && byte <= '9'; }

int HexDigitValue(char byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  return -1;
}

// Hex digits from at to the end of text, every 32 bits kept (sign ignored).
std::optional<std::int32_t> ParseHexDigits(std::string_view text, std::size_t at) {
  if (at == text.size()) return std::nullopt;
  std::uint32_t value = 0;
  for (; at < text.size(); ++at) {
    const int digit = HexDigitValue(text[at]);
    if (digit < 0) return std::nullopt;
    // Room for one more digit, or the text is too long.
    if (value > 0x0FFFFFFFu) return std::nullopt;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return static_cast<std::int32_t>(value);
}

// Halfway between DBL_MAX and the next power of two: from here on a value
// rounds to infinity as a double.
constexpr long double kDoubleOverflow = 0x1.fffffffffffff8p1023L;

}  // namespace

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
  // A leading "0x" reads as "$", which allows neither blanks nor a sign after it.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return ParseHexDigits(text, 2);
  }
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  if (at < text.size() && (text[at] == '$' || text[at] == 'x' || text[at] == 'X')) {
    return ParseHexDigits(text, at + 1);
  }
  if (at + 1 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
    return ParseHexDigits(text, at + 2);
  }

  if (at == text.size()) return std::nullopt;
  std::int64_t magnitude = 0;
  for (; at < text.size(); ++at) {
    if (!IsDigit(text[at])) return std::nullopt;
    magnitude = magnitude * 10 + (text[at] - '0');
    if (magnitude > std::int64_t{2147483648}) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::int64_t{2147483647}) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::string FormatWholeNumber(std::int32_t value) { return std::to_string(value); }

std::optional<long double> ParseReal(std::string_view text, char decimalSeparator) {
  // The text is checked here and copied in the "C" form that strtold reads
  // with correct rounding: "." as separator, nothing else. "." is taken as
  // well as the user's separator: the game and the editor write it on most
  // systems, and a file from one of them must not lose its values to a
  // comma locale. Still only one separator per number.
  std::string normal;
  normal.reserve(text.size() + 1);
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) normal.push_back(text[at++]);

  std::size_t digits = 0;
  bool separator = false;
  for (; at < text.size(); ++at) {
    if (IsDigit(text[at])) {
      ++digits;
    } else if ((text[at] == decimalSeparator || text[at] == '.') && !separator) {
      separator = true;
      normal.push_back('.');
      continue;
    } else {
      break;
    }
    normal.push_back(text[at]);
  }
  if (digits == 0) return std::nullopt;

  if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
    normal.push_back('e');
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) normal.push_back(text[at++]);
    // Exponent digits are taken only while the exponent is below 500; any
    // digit left over makes the text invalid.
    int exponent = 0;
    std::size_t exponentDigits = 0;
    while (at < text.size() && IsDigit(text[at]) && exponent < 500) {
      exponent = exponent * 10 + (text[at] - '0');
      normal.push_back(text[at++]);
      ++exponentDigits;
    }
    if (exponentDigits == 0) return std::nullopt;
  }
  while (at < text.size() && text[at] == ' ') ++at;
  if (at != text.size()) return std::nullopt;

  char* end = nullptr;
  const long double value = platform::StrToLongDoubleInCForm(normal.c_str(), &end);
  if (end != normal.c_str() + normal.size()) return std::nullopt;
  // Beyond extended precision: no value. Too small simply becomes 0.
  if (std::isinf(value)) return std::nullopt;
  return value;
}

std::string FormatSixDecimals(double value, char decimalSeparator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";

  // Every digit of the binary value (1074 places reach the smallest
  // subnormal), so rounding looks at the true seventh decimal. to_chars,
  // unlike printf, ignores the process's locale, which Qt sets from the user's.
  char exact[1500];
  const std::to_chars_result written =
      std::to_chars(exact, exact + sizeof exact, std::fabs(value), std::chars_format::fixed, 1080);
  std::string digits(exact, written.ptr);
  const std::size_t point = digits.find('.');
  const bool roundUp = digits[point + 7] >= '5';
  digits.resize(point + 7);
  if (roundUp) {
    std::size_t at = digits.size();
    while (at-- > 0) {
      if (digits[at] == '.') continue;
      if (digits[at] != '9') {
        ++digits[at];
        break;
      }
      digits[at] = '0';
      if (at == 0) digits.insert(digits.begin(), '1');
    }
  }
  // A value that rounds to zero shows no sign.
  const bool zero = digits.find_first_not_of("0.") == std::string::npos;
  if (std::signbit(value) && !zero) digits.insert(digits.begin(), '-');
  digits[digits.find('.')] = decimalSeparator;
  return digits;
}

std::int32_t ReadWholeNumber(const IniDocument& doc, std::string_view section, std::string_view key,
                             std::int32_t defaultValue) {
  return ParseWholeNumber(doc.ReadString(section, key, {})).value_or(defaultValue);
}

void WriteWholeNumber(IniDocument& doc, std::string_view section, std::string_view key, std::int32_t value) {
  doc.WriteString(section, key, FormatWholeNumber(value));
}

bool ReadFlag(const IniDocument& doc, std::string_view section, std::string_view key, bool defaultValue) {
  return ReadWholeNumber(doc, section, key, defaultValue ? 1 : 0) != 0;
}

void WriteFlag(IniDocument& doc, std::string_view section, std::string_view key, bool value) {
  doc.WriteString(section, key, value ? "1" : "0");
}

double ReadReal(const IniDocument& doc, std::string_view section, std::string_view key, double defaultValue,
                char decimalSeparator) {
  const std::string text = doc.ReadString(section, key, {});
  if (text.empty()) return defaultValue;
  const std::optional<long double> value = ParseReal(text, decimalSeparator);
  if (!value) return defaultValue;
  if (std::fabs(*value) >= kDoubleOverflow) throw platform::EOverflow();
  return static_cast<double>(*value);
}

void WriteSixDecimalReal(IniDocument& doc, std::string_view section, std::string_view key, double value,
                         char decimalSeparator) {
  doc.WriteString(section, key, FormatSixDecimals(value, decimalSeparator));
}

}  // namespace config

#pragma once
// Whole numbers, flags and reals as INI text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/ini_document.h"

namespace config {

// A whole-number text ("42", "-0x10", "$2A", "x2A"); nullopt when not wholly valid.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);
std::string FormatWholeNumber(std::int32_t value);

// A real-number text parsed in extended precision; nullopt when it does not
// match or does not fit. The result may lie beyond the double range. Its one
// decimal separator may be decimalSeparator or ".".
std::optional<long double> ParseReal(std::string_view text, char decimalSeparator);
// The six-decimal form "0.000000", halves rounded away from zero.
std::string FormatSixDecimals(double value, char decimalSeparator);

std::int32_t ReadWholeNumber(const IniDocument& doc, std::string_view section, std::string_view key,
                             std::int32_t defaultValue);
void WriteWholeNumber(IniDocument& doc, std::string_view section, std::string_view key, std::int32_t value);

bool ReadFlag(const IniDocument& doc, std::string_view section, std::string_view key, bool defaultValue);
void WriteFlag(IniDocument& doc, std::string_view section, std::string_view key, bool value);

// Throws platform::EOverflow for a value beyond the double-precision range.
double ReadReal(const IniDocument& doc, std::string_view section, std::string_view key, double defaultValue,
                char decimalSeparator);
void WriteSixDecimalReal(IniDocument& doc, std::string_view section, std::string_view key, double value,
                         char decimalSeparator);

}  // namespace config

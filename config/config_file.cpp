#include "config/config_file.h"

#include <cmath>
#include <cstdint>

#include "config/ini_document.h"
#include "config/typed_values.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace config {
namespace {

// The radar position counts the four corners row by row in the file and column
// by column in the window: 1 and 2 trade places, both ways.
std::int32_t ExchangeRadarNumbering(std::int32_t value) {
  if (value == 1) return 2;
  if (value == 2) return 1;
  return value;
}

// A radio group takes -1 (nothing selected) up to its last item.
std::int32_t SelectItem(std::int32_t number, const Setting& row) {
  if (number < -1) return -1;
  if (number > row.max) return row.max;
  return number;
}

std::int32_t ClampToRange(std::int64_t value, const Setting& row) {
  if (value < row.min) return row.min;
  if (value > row.max) return row.max;
  return static_cast<std::int32_t>(value);
}

// Rounds to the nearest whole number, exact halves to even, in extended
// precision. A result outside the signed 64-bit range is an invalid operation.
std::int64_t RoundToWhole(long double value) {
  const long double rounded = std::nearbyint(value);
  constexpr long double kLimit = 9223372036854775808.0L;  // 2^63
  if (!(rounded >= -kLimit && rounded < kLimit)) throw platform::EInvalidOp();
  return static_cast<std::int64_t>(rounded);
}

// Positions per unit of sensitivity. Exact in every precision: a save divides
// in double precision, a load multiplies in extended precision.
constexpr double kSensitivityScale = 100000.0;

void LoadRow(const IniDocument& doc, const Setting& row, SettingControls& controls, char separator) {
  const SettingId index = row.id;
  const std::int32_t current = controls.Value(index);
  switch (row.encoding) {
    case Encoding::Flag:
      controls.SetValue(index, ReadFlag(doc, row.section, row.key, current != 0) ? 1 : 0);
      return;
    case Encoding::Index:
      controls.SetValue(index, SelectItem(ReadWholeNumber(doc, row.section, row.key, current), row));
      return;
    case Encoding::RadarPosition: {
      const std::int32_t number = ReadWholeNumber(doc, row.section, row.key, ExchangeRadarNumbering(current));
      controls.SetValue(index, SelectItem(ExchangeRadarNumbering(number), row));
      return;
    }
    case Encoding::Volume:
      controls.SetValue(index, ClampToRange(ReadWholeNumber(doc, row.section, row.key, current), row));
      return;
    // A spinner holds only positions within its range: a value from the file is
    // clamped rather than wrapped into 16 bits, so a later save never writes a
    // negative or otherwise foreign position.
    case Encoding::Sensitivity: {
      const double value = ReadReal(doc, row.section, row.key, current / kSensitivityScale, separator);
      controls.SetValue(index, ClampToRange(RoundToWhole(static_cast<long double>(value) * kSensitivityScale), row));
      return;
    }
    case Encoding::EyeHeight: {
      const double value = ReadReal(doc, row.section, row.key, current, separator);
      controls.SetValue(index, ClampToRange(RoundToWhole(value), row));
      return;
    }
    case Encoding::Text:
      controls.SetText(index, doc.ReadString(row.section, row.key, controls.Text(index)));
      return;
  }
}

void SaveRow(IniDocument& doc, const Setting& row, const SettingControls& controls, char separator) {
  const SettingId index = row.id;
  switch (row.encoding) {
    case Encoding::Flag:
      WriteFlag(doc, row.section, row.key, controls.Value(index) != 0);
      return;
    case Encoding::Index:
    case Encoding::Volume:
      WriteWholeNumber(doc, row.section, row.key, controls.Value(index));
      return;
    case Encoding::RadarPosition:
      WriteWholeNumber(doc, row.section, row.key, ExchangeRadarNumbering(controls.Value(index)));
      return;
    case Encoding::Sensitivity:
      WriteSixDecimalReal(doc, row.section, row.key, controls.Value(index) / kSensitivityScale, separator);
      return;
    case Encoding::EyeHeight:
      WriteSixDecimalReal(doc, row.section, row.key, controls.Value(index), separator);
      return;
    case Encoding::Text:
      doc.WriteString(row.section, row.key, controls.Text(index));
      return;
  }
}

// The spaced form straight from the document: the same bytes as its plain form
// respaced through a line list, without a second copy of a large file.
void WriteSpaced(const std::string& fileName, const IniDocument& doc) {
  platform::ReplaceFileContent(fileName, doc.SpacedText());
}

}  // namespace

void LoadConfigFile(const std::string& fileName, SettingControls& controls, char decimalSeparator) {
  const IniDocument doc = IniDocument::Open(fileName);
  for (const Setting& row : kSettings) LoadRow(doc, row, controls, decimalSeparator);
}

void SaveConfigFile(const std::string& fileName, const SettingControls& controls, char decimalSeparator) {
  IniDocument doc = IniDocument::Open(fileName);
  for (const Setting& row : kSettings) SaveRow(doc, row, controls, decimalSeparator);
  WriteSpaced(fileName, doc);
}

void SavePlayerName(const std::string& fileName, std::string_view playerName) {
  IniDocument doc = IniDocument::Open(fileName);
  const Setting& row = SettingOf(kPlayerName);
  doc.WriteString(row.section, row.key, playerName);
  WriteSpaced(fileName, doc);
}

}  // namespace config

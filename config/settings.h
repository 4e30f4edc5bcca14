#pragma once
// The settings the editor knows: one table that load, save and the window's
// design values all walk, in this order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace config {

enum class Encoding {
  Flag,           // check box: "1" / "0"
  Index,          // radio group: item index, selection rule on load
  RadarPosition,  // radio group: index with 1 and 2 exchanged in the file
  Volume,         // track bar: position, clamped into 0..100 on load
  Sensitivity,    // up-down: position / 100000 as a six-decimal real
  EyeHeight,      // up-down: position as a six-decimal real
  Text,           // edit: the text unchanged
};

// The settings by name; each is the index of its row in kSettings.
enum class SettingId : std::size_t {
  lights,
  shadow,
  softshadow,
  headinfo,
  owninfo,
  ballmark,
  vssmark,
  raderpos,
  rader_activity,
  mousesensitivity,
  mousevreverse,
  eyeheight,
  birdeye,
  balltype,
  middle2view,
  volume_master,
  volume_bgm,
  volume_announce,
  volume_vss,
  volume_env,
  volume_me,
  volume_others,
  _3dsound,
  name,
};

struct Setting {
  SettingId id;
  std::string_view section;
  std::string_view key;
  Encoding encoding;
  std::int32_t designValue;          // check state (1/0), index or position
  std::int32_t min;                  // value range of the control; for a text row, max
  std::int32_t max;                  // is the most bytes the user can type
  std::string_view designText = {};  // a text row's text when the window opens
};

// The compiler counts the rows; each stands at its id's index (checked below).
inline constexpr auto kSettings = [] {
  using enum SettingId;
  return std::to_array<Setting>({
      {lights, "environment", "lights", Encoding::Flag, 1, 0, 1},
      {shadow, "environment", "shadow", Encoding::Flag, 1, 0, 1},
      {softshadow, "environment", "softshadow", Encoding::Flag, 1, 0, 1},
      {headinfo, "environment", "headinfo", Encoding::Flag, 1, 0, 1},
      {owninfo, "environment", "owninfo", Encoding::Flag, 1, 0, 1},
      {ballmark, "environment", "ballmark", Encoding::Flag, 1, 0, 1},
      {vssmark, "environment", "vssmark", Encoding::Flag, 1, 0, 1},
      {raderpos, "environment", "raderpos", Encoding::RadarPosition, 3, -1, 3},
      {rader_activity, "environment", "rader_activity", Encoding::Flag, 1, 0, 1},
      {mousesensitivity, "environment", "mousesensitivity", Encoding::Sensitivity, 100, 0, 1000},
      {mousevreverse, "environment", "mousevreverse", Encoding::Flag, 0, 0, 1},
      {eyeheight, "environment", "eyeheight", Encoding::EyeHeight, 130, 0, 1000},
      {birdeye, "environment", "birdeye", Encoding::Flag, 0, 0, 1},
      {balltype, "environment", "balltype", Encoding::Index, 0, -1, 1},
      {middle2view, "environment", "middle2view", Encoding::Flag, 1, 0, 1},
      {volume_master, "sound", "volume_master", Encoding::Volume, 100, 0, 100},
      {volume_bgm, "sound", "volume_bgm", Encoding::Volume, 40, 0, 100},
      {volume_announce, "sound", "volume_announce", Encoding::Volume, 100, 0, 100},
      {volume_vss, "sound", "volume_vss", Encoding::Volume, 60, 0, 100},
      {volume_env, "sound", "volume_env", Encoding::Volume, 45, 0, 100},
      {volume_me, "sound", "volume_me", Encoding::Volume, 90, 0, 100},
      {volume_others, "sound", "volume_others", Encoding::Volume, 80, 0, 100},
      {_3dsound, "sound", "3dsound", Encoding::Flag, 1, 0, 1},
      {name, "player", "name", Encoding::Text, 0, 0, 24, "Player"},
  });
}();

inline constexpr std::size_t kSettingCount = kSettings.size();

constexpr std::size_t IndexOf(SettingId id) { return static_cast<std::size_t>(id); }
constexpr const Setting& SettingOf(SettingId id) { return kSettings[IndexOf(id)]; }

// Every id in table order, for walking the table by id.
inline constexpr auto kSettingIds = [] {
  std::array<SettingId, kSettingCount> ids{};
  for (std::size_t index = 0; index < kSettingCount; ++index) ids[index] = kSettings[index].id;
  return ids;
}();

constexpr bool EveryRowStandsAtItsId() {
  for (std::size_t index = 0; index < kSettingCount; ++index) {
    if (IndexOf(kSettings[index].id) != index) return false;
  }
  return true;
}
static_assert(EveryRowStandsAtItsId(), "a settings row is not at the index of its id");

// The one text row: the player name, which the name-only save writes alone.
constexpr bool ExactlyOneRowHoldsText() {
  std::size_t rows = 0;
  for (const Setting& row : kSettings) rows += row.encoding == Encoding::Text ? 1 : 0;
  return rows == 1 && SettingOf(SettingId::name).encoding == Encoding::Text;
}
static_assert(ExactlyOneRowHoldsText(), "exactly one settings row, the player name, holds text");
inline constexpr SettingId kPlayerName = SettingId::name;

// The window's setting controls as load and save see them, by setting.
// Value: check state (1/0), radio index (-1 = none), spinner or track bar
// position. Text: the name edit's bytes in the configuration code page.
class SettingControls {
 public:
  virtual ~SettingControls() = default;
  virtual std::int32_t Value(SettingId id) const = 0;
  virtual void SetValue(SettingId id, std::int32_t value) = 0;
  virtual std::string Text(SettingId id) const = 0;
  virtual void SetText(SettingId id, std::string_view text) = 0;
};

// Puts every setting's design value into controls: the window before any file
// is loaded.
inline void SetDesignValues(SettingControls& controls) {
  for (const Setting& row : kSettings) {
    if (row.encoding == Encoding::Text) {
      controls.SetText(row.id, row.designText);
    } else {
      controls.SetValue(row.id, row.designValue);
    }
  }
}

}  // namespace config

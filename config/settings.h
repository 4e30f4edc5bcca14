#pragma once
// The 24 settings the editor knows: one table that load, save and the window's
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

struct Setting {
  std::string_view section;
  std::string_view key;
  std::string_view control;  // the control's name in the window
  Encoding encoding;
  std::int32_t designValue;  // check state (1/0), index or position
  std::int32_t min;          // value range of the control; for a text row, max
  std::int32_t max;          // is the most bytes the user can type
  std::string_view designText = {};  // a text row's text when the window opens
};

inline constexpr std::array<Setting, 24> kSettings{{
    {"environment", "lights", "lightsCheckBox", Encoding::Flag, 1, 0, 1},
    {"environment", "shadow", "shadowCheckBox", Encoding::Flag, 1, 0, 1},
    {"environment", "softshadow", "softshadowCheckBox", Encoding::Flag, 1, 0, 1},
    {"environment", "headinfo", "headinfoCheckBox", Encoding::Flag, 1, 0, 1},
    {"environment", "owninfo", "owninfoCheckBox", Encoding::Flag, 1, 0, 1},
    {"environment", "ballmark", "ballmarkCheckBox", Encoding::Flag, 1, 0, 1},
    {"environment", "vssmark", "vssmarkCheckBox", Encoding::Flag, 1, 0, 1},
    {"environment", "raderpos", "raderposRadioGroup", Encoding::RadarPosition, 3, -1, 3},
    {"environment", "rader_activity", "rader_activityCheckBox", Encoding::Flag, 1, 0, 1},
    {"environment", "mousesensitivity", "mousesensitivityUpDown", Encoding::Sensitivity, 100, 0, 1000},
    {"environment", "mousevreverse", "mousevreverseCheckBox", Encoding::Flag, 0, 0, 1},
    {"environment", "eyeheight", "eyeheightUpDown", Encoding::EyeHeight, 130, 0, 1000},
    {"environment", "birdeye", "birdeyeCheckBox", Encoding::Flag, 0, 0, 1},
    {"environment", "balltype", "balltypeRadioGroup", Encoding::Index, 0, -1, 1},
    {"environment", "middle2view", "middle2viewCheckBox", Encoding::Flag, 1, 0, 1},
    {"sound", "volume_master", "volume_masterTrackBar", Encoding::Volume, 100, 0, 100},
    {"sound", "volume_bgm", "volume_bgmTrackBar", Encoding::Volume, 40, 0, 100},
    {"sound", "volume_announce", "volume_announceTrackBar", Encoding::Volume, 100, 0, 100},
    {"sound", "volume_vss", "volume_vssTrackBar", Encoding::Volume, 60, 0, 100},
    {"sound", "volume_env", "volume_envTrackBar", Encoding::Volume, 45, 0, 100},
    {"sound", "volume_me", "volume_meTrackBar", Encoding::Volume, 90, 0, 100},
    {"sound", "volume_others", "volume_othersTrackBar", Encoding::Volume, 80, 0, 100},
    {"sound", "3dsound", "_3dsoundCheckBox", Encoding::Flag, 1, 0, 1},
    {"player", "name", "nameEdit", Encoding::Text, 0, 0, 24, "Player"},
}};

inline constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);

// The row whose control is named control; kNoRow when none is.
constexpr std::size_t RowOfControl(std::string_view control) {
  for (std::size_t row = 0; row < kSettings.size(); ++row) {
    if (kSettings[row].control == control) return row;
  }
  return kNoRow;
}

// The one text row: the player name, which the name-only save writes alone.
constexpr std::size_t PlayerNameRow() {
  std::size_t found = kNoRow;
  for (std::size_t row = 0; row < kSettings.size(); ++row) {
    if (kSettings[row].encoding != Encoding::Text) continue;
    if (found != kNoRow) return kNoRow;
    found = row;
  }
  return found;
}
inline constexpr std::size_t kPlayerNameRow = PlayerNameRow();
static_assert(kPlayerNameRow != kNoRow, "exactly one settings row holds text");

// The window's 24 setting controls as load and save see them, by table row.
// Value: check state (1/0), radio index (-1 = none), spinner or track bar
// position. Text: the name edit's bytes in the configuration code page.
class SettingControls {
 public:
  virtual ~SettingControls() = default;
  virtual std::int32_t Value(std::size_t row) const = 0;
  virtual void SetValue(std::size_t row, std::int32_t value) = 0;
  virtual std::string Text(std::size_t row) const = 0;
  virtual void SetText(std::size_t row, std::string_view text) = 0;
};

}  // namespace config

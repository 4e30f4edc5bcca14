#pragma once
// The main window as designed: its own properties and every component's kind,
// parent, place, caption and hint, in one table that each front end renders.
// Plain data without any toolkit's types, texts in UTF-8; positions and sizes
// in pixels at 96 pixels per inch, relative to the parent's client area.
//
// Each setting control names its setting (Component::setting); the checks at the end of this file keep the two
// tables one relation: every setting control finds its row, every row has
// exactly one control of the kind its encoding needs, and a radio group has
// one item per value its row allows.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "config/settings.h"

namespace design {

enum class Kind { GroupBox, Label, Edit, UpDown, CheckBox, RadioGroup, TrackBar, Button };
inline constexpr std::size_t kKindCount = 8;

struct Bounds {
  int left, top, width, height;
};

using config::SettingId;

struct Component {
  Kind kind;
  // The setting this control shows; none for the others.
  std::optional<SettingId> setting;
  std::string_view name;
  std::string_view parent;  // empty: the window
  Bounds bounds;
  std::string_view caption;
  std::string_view hint;
  std::array<std::string_view, 4> items{};  // a radio group's items, by index
};

struct Window {
  std::string_view caption;
  int left, top;  // where it opens when no remembered position says otherwise
  int clientWidth, clientHeight;
  std::string_view fontName;  // the window font, Shift-JIS character set
  int fontHeight;             // character height in pixels
};

inline constexpr Window kWindow{"Ferrowick Config Editor", 382, 107, 584, 342, "ＭＳ Ｐゴシック", 12};

// Radio group items fill the columns top to bottom, then left to right.
inline constexpr int kRadioColumns = 2;

// Every track bar: arrow keys step by kLineSize, Page Up/Down and a click in
// the channel by kPageSize, a tick mark every kTickFrequency, below the channel.
struct TrackBarSteps {
  int lineSize, pageSize, tickFrequency;
};
inline constexpr TrackBarSteps kTrackBar{1, 10, 10};

// Components the handlers use by name. The write button is the default button
// (Enter); HintLabel is the description line, sized to its text on one line.
inline constexpr std::string_view kOpenButton = "SetConfigFileNameButton";
inline constexpr std::string_view kWriteButton = "SaveConfigFileButton";
inline constexpr std::string_view kHintLabel = "HintLabel";

// What the write button shows when no configuration file has been chosen, in
// the message dialog with its one button.
inline constexpr std::string_view kMessageTitle = "エラー";
inline constexpr std::string_view kNoConfigFileMessage = ".cfgファイル無指定";
inline constexpr std::string_view kMessageButton = "OK";

// The open dialog's one file type and the extension a bare name gets.
inline constexpr std::string_view kOpenFilterName = "Config files (*.cfg)";
inline constexpr std::string_view kOpenFilterPattern = "*.cfg";
inline constexpr std::string_view kOpenDefaultExtension = "cfg";

// In Tab order: a group box's children follow it, and the focus chain is this
// order of the controls that take focus. A label names the control after it;
// an up-down sits against the edit just before it and shows its position there.
inline constexpr Component kLayout[] = {
    {Kind::GroupBox, {}, "PlayerGroupBox", "", {8, 8, 185, 49}, "プレイヤー", ""},
    {Kind::Label, {}, "nameLabel", "PlayerGroupBox", {8, 20, 24, 12}, "名前", ""},
    {Kind::Edit,
     SettingId::name,
     "nameEdit",
     "PlayerGroupBox",
     {40, 16, 137, 20},
     "",
     "プレイヤーの名前(全角12/半角24文字まで)"},

    {Kind::GroupBox, {}, "MouseGroupBox", "", {8, 64, 185, 81}, "マウス", ""},
    {Kind::Label, {}, "mousesensitivityLabel", "MouseGroupBox", {8, 20, 24, 12}, "感度", ""},
    {Kind::Edit, {}, "mousesensitivityEdit", "MouseGroupBox", {40, 16, 33, 20}, "", "マウス操作の感度"},
    {Kind::UpDown, SettingId::mousesensitivity, "mousesensitivityUpDown", "MouseGroupBox", {73, 16, 15, 20}, "", "100"},
    {Kind::CheckBox,
     SettingId::mousevreverse,
     "mousevreverseCheckBox",
     "MouseGroupBox",
     {8, 40, 81, 17},
     "上下反転",
     "マウス操作の上下を反転する"},
    {Kind::CheckBox,
     SettingId::middle2view,
     "middle2viewCheckBox",
     "MouseGroupBox",
     {8, 56, 97, 17},
     "中ボタン有効",
     "マウス中ボタン(ホイールボタン)で一人称/三人称を切り替えるかどうか"},

    {Kind::GroupBox, {}, "ViewGroupBox", "", {8, 152, 185, 65}, "視点", ""},
    {Kind::Label, {}, "eyeheightLabel", "ViewGroupBox", {8, 20, 21, 12}, "高さ", ""},
    {Kind::Edit, {}, "eyeheightEdit", "ViewGroupBox", {40, 16, 33, 20}, "", "視点の高さ"},
    {Kind::UpDown, SettingId::eyeheight, "eyeheightUpDown", "ViewGroupBox", {73, 16, 15, 20}, "", "視点の高さ"},
    {Kind::CheckBox,
     SettingId::birdeye,
     "birdeyeCheckBox",
     "ViewGroupBox",
     {8, 40, 41, 17},
     "鳥",
     "上空からの視点にする"},

    {Kind::GroupBox, {}, "EnvGroupBox", "", {200, 8, 185, 73}, "描画", ""},
    {Kind::CheckBox,
     SettingId::lights,
     "lightsCheckBox",
     "EnvGroupBox",
     {8, 16, 49, 17},
     "光源",
     "プレイヤーに対して光源の処理をする"},
    {Kind::CheckBox,
     SettingId::shadow,
     "shadowCheckBox",
     "EnvGroupBox",
     {8, 32, 41, 17},
     "影",
     "プレイヤーに影を付ける"},
    {Kind::CheckBox,
     SettingId::softshadow,
     "softshadowCheckBox",
     "EnvGroupBox",
     {8, 48, 81, 17},
     "影ソフト化",
     "影をなめらかにする"},

    {Kind::GroupBox, {}, "InfoGroupBox", "", {200, 88, 185, 193}, "表示", ""},
    {Kind::CheckBox,
     SettingId::headinfo,
     "headinfoCheckBox",
     "InfoGroupBox",
     {8, 16, 137, 17},
     "プレイヤー名/背番号",
     "他のプレイヤーの頭上に名前と背番号を表示する"},
    {Kind::CheckBox,
     SettingId::owninfo,
     "owninfoCheckBox",
     "InfoGroupBox",
     {8, 32, 121, 17},
     "自プレイヤー情報",
     "レーダーの上(下)に自分の名前と背番号を表示する"},
    {Kind::CheckBox,
     SettingId::ballmark,
     "ballmarkCheckBox",
     "InfoGroupBox",
     {8, 48, 97, 17},
     "ボールマーク",
     "ボールの上にマークを表示する"},
    {Kind::CheckBox,
     SettingId::vssmark,
     "vssmarkCheckBox",
     "InfoGroupBox",
     {8, 64, 81, 17},
     "VSSマーク",
     "VSSを使用したプレイヤーの頭上にマークを表示する"},
    {Kind::CheckBox,
     SettingId::rader_activity,
     "rader_activityCheckBox",
     "InfoGroupBox",
     {8, 80, 73, 17},
     "レーダー",
     "レーダーを表示する"},
    {Kind::RadioGroup,
     SettingId::raderpos,
     "raderposRadioGroup",
     "InfoGroupBox",
     {8, 96, 169, 49},
     "レーダー位置",
     "レーダーを表示する画面上の位置",
     {"左 - 上", "左 - 下", "右 - 上", "右 - 下"}},
    {Kind::RadioGroup,
     SettingId::balltype,
     "balltypeRadioGroup",
     "InfoGroupBox",
     {8, 152, 169, 33},
     "ボールタイプ",
     "ボールの種類(カラーリングの違いのみ)",
     {"黄", "黒"}},

    {Kind::GroupBox, {}, "SoundGroupBox", "", {392, 8, 185, 273}, "サウンド", ""},
    {Kind::Label, {}, "volume_masterLabel", "SoundGroupBox", {8, 20, 43, 12}, "マスター", ""},
    {Kind::TrackBar,
     SettingId::volume_master,
     "volume_masterTrackBar",
     "SoundGroupBox",
     {8, 32, 169, 17},
     "",
     "マスターボリューム"},
    {Kind::Label, {}, "volume_bgmLabel", "SoundGroupBox", {8, 52, 25, 12}, "BGM", ""},
    {Kind::TrackBar,
     SettingId::volume_bgm,
     "volume_bgmTrackBar",
     "SoundGroupBox",
     {8, 64, 169, 17},
     "",
     "BGMのボリューム"},
    {Kind::Label, {}, "volume_announceLabel", "SoundGroupBox", {8, 84, 54, 12}, "アナウンス", ""},
    {Kind::TrackBar,
     SettingId::volume_announce,
     "volume_announceTrackBar",
     "SoundGroupBox",
     {8, 96, 169, 17},
     "",
     "アナウンス等のボリューム"},
    {Kind::Label, {}, "volume_vssLabel", "SoundGroupBox", {8, 116, 22, 12}, "VSS", ""},
    {Kind::TrackBar,
     SettingId::volume_vss,
     "volume_vssTrackBar",
     "SoundGroupBox",
     {8, 128, 169, 17},
     "",
     "VSSのボリューム"},
    {Kind::Label, {}, "volume_envLabel", "SoundGroupBox", {8, 148, 24, 12}, "観客", ""},
    {Kind::TrackBar,
     SettingId::volume_env,
     "volume_envTrackBar",
     "SoundGroupBox",
     {8, 160, 169, 17},
     "",
     "観客の声等のボリューム"},
    {Kind::Label, {}, "volume_meLabel", "SoundGroupBox", {8, 180, 67, 12}, "自プレイヤー", ""},
    {Kind::TrackBar,
     SettingId::volume_me,
     "volume_meTrackBar",
     "SoundGroupBox",
     {8, 192, 169, 17},
     "",
     "自プレイヤーが発する音のボリューム"},
    {Kind::Label, {}, "volume_othersLabel", "SoundGroupBox", {8, 212, 67, 12}, "他プレイヤー", ""},
    {Kind::TrackBar,
     SettingId::volume_others,
     "volume_othersTrackBar",
     "SoundGroupBox",
     {8, 224, 169, 17},
     "",
     "他プレイヤーが発する音のボリューム"},
    {Kind::CheckBox,
     SettingId::_3dsound,
     "_3dsoundCheckBox",
     "SoundGroupBox",
     {8, 248, 169, 17},
     "3Dサウンド有効",
     "3Dサウンドを使用"},

    {Kind::Button, {}, kOpenButton, "", {8, 224, 105, 25}, ".cfgファイル名変更", "config.cfgの場所を指定する"},
    {Kind::Button, {}, kWriteButton, "", {8, 256, 105, 25}, "設定書き込み", "設定した内容をconfig.cfgに書き込む"},
    {Kind::GroupBox, {}, "HintGroupBox", "", {8, 288, 569, 41}, "説明", ""},
    {Kind::Label, {}, kHintLabel, "HintGroupBox", {8, 20, 4, 12}, "", ""},
};

// The layout row of the component named name; std::size(kLayout) when none.
constexpr std::size_t IndexOf(std::string_view name) {
  std::size_t index = 0;
  while (index < std::size(kLayout) && kLayout[index].name != name) ++index;
  return index;
}

// The settings row of a component that shows a setting.
constexpr const config::Setting& SettingOf(const Component& part) { return config::SettingOf(part.setting.value()); }

// The layout row of the control that shows setting id.
constexpr std::size_t RowOf(SettingId id) {
  std::size_t index = 0;
  while (index < std::size(kLayout) && kLayout[index].setting != id) ++index;
  return index;
}

constexpr std::size_t ItemCount(const Component& part) {
  std::size_t count = 0;
  while (count < part.items.size() && !part.items[count].empty()) ++count;
  return count;
}

// The control kind that shows a value of this encoding.
constexpr Kind KindOf(config::Encoding encoding) {
  switch (encoding) {
    case config::Encoding::Flag:
      return Kind::CheckBox;
    case config::Encoding::Index:
    case config::Encoding::RadarPosition:
      return Kind::RadioGroup;
    case config::Encoding::Volume:
      return Kind::TrackBar;
    case config::Encoding::Sensitivity:
    case config::Encoding::EyeHeight:
      return Kind::UpDown;
    case config::Encoding::Text:
      return Kind::Edit;
  }
  return Kind::Label;
}

// What a screen reader announces for the component in row index: an edit or
// a track bar by the label just before it, an up-down by its group's caption,
// every other component by its own caption.
constexpr std::string_view AccessibleName(std::size_t index) {
  const Component& part = kLayout[index];
  if (part.kind == Kind::Edit || part.kind == Kind::TrackBar) return kLayout[index - 1].caption;
  if (part.kind == Kind::UpDown) return kLayout[IndexOf(part.parent)].caption;
  return part.caption;
}

namespace checks {

constexpr bool EverySettingControlFindsItsRow() {
  for (const Component& part : kLayout) {
    const bool showsValue = part.kind == Kind::UpDown || part.kind == Kind::CheckBox || part.kind == Kind::RadioGroup ||
                            part.kind == Kind::TrackBar;
    if (showsValue && !part.setting) return false;
    if (part.setting && KindOf(config::SettingOf(*part.setting).encoding) != part.kind) return false;
  }
  return true;
}

constexpr bool EveryRowHasExactlyOneControl() {
  for (const SettingId id : config::kSettingIds) {
    int controls = 0;
    for (const Component& part : kLayout) controls += part.setting == id ? 1 : 0;
    if (controls != 1) return false;
  }
  return true;
}

constexpr bool EachRadioGroupHasAnItemPerIndex() {
  for (const Component& part : kLayout) {
    if (part.kind != Kind::RadioGroup) continue;
    if (ItemCount(part) != static_cast<std::size_t>(config::SettingOf(*part.setting).max) + 1) return false;
  }
  return true;
}

constexpr bool EveryParentIsAnEarlierGroupBox() {
  for (std::size_t index = 0; index < std::size(kLayout); ++index) {
    if (kLayout[index].parent.empty()) continue;
    const std::size_t parent = IndexOf(kLayout[index].parent);
    if (parent >= index || kLayout[parent].kind != Kind::GroupBox) return false;
  }
  return true;
}

constexpr bool EveryUpDownFollowsItsEdit() {
  for (std::size_t index = 0; index < std::size(kLayout); ++index) {
    if (kLayout[index].kind != Kind::UpDown) continue;
    if (index == 0 || kLayout[index - 1].kind != Kind::Edit || kLayout[index - 1].parent != kLayout[index].parent) {
      return false;
    }
  }
  return true;
}

constexpr bool EveryEditAndTrackBarFollowsItsLabel() {
  for (std::size_t index = 0; index < std::size(kLayout); ++index) {
    if (kLayout[index].kind != Kind::Edit && kLayout[index].kind != Kind::TrackBar) continue;
    if (index == 0 || kLayout[index - 1].kind != Kind::Label) return false;
  }
  return true;
}

}  // namespace checks

static_assert(checks::EverySettingControlFindsItsRow(), "a setting control names no setting, or one of another kind");
static_assert(checks::EveryRowHasExactlyOneControl(), "a settings row has no control, or more than one");
static_assert(checks::EachRadioGroupHasAnItemPerIndex(), "a radio group's items do not match its row's range");
static_assert(checks::EveryParentIsAnEarlierGroupBox(), "a component's parent is no group box before it");
static_assert(checks::EveryUpDownFollowsItsEdit(), "an up-down does not follow its edit");
static_assert(checks::EveryEditAndTrackBarFollowsItsLabel(), "an edit or a track bar does not follow its label");
static_assert(IndexOf(kOpenButton) < std::size(kLayout) && IndexOf(kWriteButton) < std::size(kLayout) &&
              IndexOf(kHintLabel) < std::size(kLayout));

}  // namespace design

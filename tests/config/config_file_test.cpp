// Loading the settings into controls and saving them back, through real
// files in a temporary folder.

#include "config/config_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "common/design_full_save.h"
#include "common/temp_dir.h"
#include "platform/errors.h"

namespace {

using namespace std::string_literals;
using config::kSettings;

// The window's controls as plain values, starting at their design values.
class FakeControls : public config::SettingControls {
 public:
  FakeControls() {
    // Each control starts at its row's design value, so a default-constructed FakeControls saved
    // into a missing file must reproduce the design full save.
    for (const config::Setting& row : kSettings) values[config::IndexOf(row.id)] = row.designValue;
  }
  std::int32_t Value(config::SettingId id) const override { return values.at(config::IndexOf(id)); }
  void SetValue(config::SettingId id, std::int32_t value) override { values.at(config::IndexOf(id)) = value; }
  // Every text setting id reads and writes the same name field.
  std::string Text(config::SettingId) const override { return name; }
  void SetText(config::SettingId, std::string_view text) override { name = std::string(text); }

  // Lets a case address a control by its file key, as in controls["lights"] = 0.
  std::int32_t& operator[](std::string_view key) { return values.at(config::IndexOf(IdOf(key))); }

  static config::SettingId IdOf(std::string_view key) {
    for (const config::Setting& row : kSettings) {
      if (row.key == key) return row.id;
    }
    // An unknown key fails the case but still returns a value, so the rest of the case runs and
    // reports too.
    ADD_FAILURE() << "no setting " << key;
    return config::SettingId{};
  }

  std::array<std::int32_t, config::kSettingCount> values{};
  // The name starts at the player-name design text; case 761 shows that this is written as "name =
  // Player".
  std::string name{config::SettingOf(config::kPlayerName).designText};
};

class ConfigFileTest : public testing::Test {
 protected:
  void WriteFile(std::string_view bytes) { test_support::WriteBytes(path_, bytes); }
  std::string ReadFile() const { return test_support::ReadBytes(path_); }
  // The separator is the decimal separator used for the real-valued settings; '.' unless a case
  // passes ','.
  void Load(FakeControls& controls, char separator = '.') { config::LoadConfigFile(path_, controls, separator); }
  void Save(const FakeControls& controls, char separator = '.') { config::SaveConfigFile(path_, controls, separator); }
  // The name-only save takes just the path and the name, so the controls are not passed on; case
  // 742 depends on this.
  void SaveName(const FakeControls& controls, std::string_view name) { config::SavePlayerName(path_, name); }

  test_support::TempDir dir_;
  std::string path_ = dir_ / "config.cfg";
};

TEST_F(ConfigFileTest, FullSaveOfDesignValuesIntoMissingFileWritesEveryRowInTableOrder) {
  Save(FakeControls{});
  EXPECT_EQ(ReadFile(), test_support::DesignFullSave());
}

TEST_F(ConfigFileTest, NameOnlySaveIntoMissingFileWritesOnlyThePlayerSection) {
  FakeControls controls;
  controls["lights"] = 0;  // never read by the name-only save
  SaveName(controls, "Taro");
  EXPECT_EQ(ReadFile(), "[player]\r\nname = Taro\r\n\r\n");
}

TEST_F(ConfigFileTest, TheModeAloneChoosesTheSaveAnEmptyNameIsStillANameOnlySave) {
  // An existing file holding a name proves that an empty name still rewrites only the player
  // section with "name = ", instead of falling back to a full save.
  WriteFile("[player]\r\nname=Old\r\n");
  SaveName(FakeControls{}, "");
  EXPECT_EQ(ReadFile(), "[player]\r\nname = \r\n\r\n") << "an empty name, not a full save";
}

TEST_F(ConfigFileTest, NameOnlySaveChangesOnlyTheNameAndRespacesEveryEntry) {
  // The comment line is dropped, "Name" becomes "name", "lights=0" is respaced to "lights = 0",
  // each section ends with a blank line, and "a=b" stays whole as the value.
  WriteFile("; comment\r\n[environment]\r\nlights=0\r\n\r\n[player]\r\nName = Old\r\nteam=red\r\n");
  SaveName(FakeControls{}, "a=b");
  EXPECT_EQ(ReadFile(), "[environment]\r\nlights = 0\r\n\r\n[player]\r\nname = a=b\r\nteam = red\r\n\r\n");
}

TEST_F(ConfigFileTest, FullSaveKeepsForeignSectionsAndOrderAndUpdatesKnownKeysInPlace) {
  // Foreign keys, the [other] section and the section order stay. "VOLUME_BGM = 7" is rewritten in
  // lower case with the control's 40, while the header "[Environment]" keeps its case. Missing
  // keys are appended after a section's existing entries, and the absent [player] section is added
  // at the end.
  WriteFile(
      "[sound]\r\nVOLUME_BGM = 7\r\nextra = x\r\n"
      "[other]\r\nkey = value\r\n"
      "[Environment]\r\nfoo = bar\r\nLights = 0\r\n");
  FakeControls controls;
  // These values show the save encodings: radar control 1 is written as 2, sensitivity 1000 as
  // 0.010000 (divided by 100000), eye height 0 as 0.000000, and ball -1 as -1.
  controls["raderpos"] = 1;
  controls["mousesensitivity"] = 1000;
  controls["eyeheight"] = 0;
  controls["balltype"] = -1;
  Save(controls);
  EXPECT_EQ(ReadFile(),
            "[sound]\r\nvolume_bgm = 40\r\nextra = x\r\nvolume_master = 100\r\n"
            "volume_announce = 100\r\nvolume_vss = 60\r\nvolume_env = 45\r\nvolume_me = 90\r\n"
            "volume_others = 80\r\n3dsound = 1\r\n\r\n"
            "[other]\r\nkey = value\r\n\r\n"
            "[Environment]\r\nfoo = bar\r\nlights = 1\r\nshadow = 1\r\nsoftshadow = 1\r\n"
            "headinfo = 1\r\nowninfo = 1\r\nballmark = 1\r\nvssmark = 1\r\nraderpos = 2\r\n"
            "rader_activity = 1\r\nmousesensitivity = 0.010000\r\nmousevreverse = 0\r\n"
            "eyeheight = 0.000000\r\nbirdeye = 0\r\nballtype = -1\r\nmiddle2view = 1\r\n\r\n"
            "[player]\r\nname = Player\r\n\r\n");
}

TEST_F(ConfigFileTest, SaveUsesTheGivenDecimalSeparator) {
  Save(FakeControls{}, ',');
  using test_support::WithEntry;
  // With ',' only the two real-valued entries change: sensitivity 100 becomes 0,001000 and eye
  // height 130 becomes 130,000000.
  EXPECT_EQ(ReadFile(), WithEntry(WithEntry(test_support::DesignFullSave(), "mousesensitivity", "0,001000"),
                                  "eyeheight", "130,000000"));
}

TEST_F(ConfigFileTest, SavingAFileItJustLoadedKeepsItsBytes) {
  const std::string design = test_support::DesignFullSave();
  WriteFile(design);
  FakeControls controls;
  // Both controls are moved off their design values first, so matching bytes prove that the load
  // restored them from the file.
  controls["lights"] = 0;
  controls["raderpos"] = 0;
  Load(controls);
  Save(controls);
  EXPECT_EQ(ReadFile(), design);
}

struct LoadCase {
  const char* behaviour;
  const char* line;    // one line of the file, in its section
  const char* key;     // the setting whose control is checked
  std::int32_t start;  // the control's value before the load
  std::int32_t expected;
};

class LoadEncodingTest : public ConfigFileTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(LoadEncodingTest, SetsTheControlByTheRowsRule) {
  const LoadCase& c = GetParam();
  const auto& row = config::SettingOf(FakeControls::IdOf(c.key));
  // The one-line file is placed in the setting's own section, taken from its table row.
  WriteFile("["s + std::string(row.section) + "]\r\n" + c.line + "\r\n");
  FakeControls controls;
  controls[c.key] = c.start;
  Load(controls);
  EXPECT_EQ(controls[c.key], c.expected);
}

// Flags: nonzero or hex nonzero sets 1, zero clears, and a word or empty value leaves the control.
// Radar: file 1 and 2 swap to 2 and 1, 7 selects the last (3), and -3 gives -1. Ball 5 gives 1.
// Volumes clamp to 0..100. Sensitivity is scaled by 100000 (0.0025 becomes 250) and clamps to
// 0..1000, and a comma under '.' is invalid. Eye height rounds half to even (130.5 gives 130,
// 131.5 gives 132) and clamps at 1000.
INSTANTIATE_TEST_SUITE_P(
    Rows, LoadEncodingTest,
    testing::Values(
        LoadCase{"flag any nonzero checks", "lights = 7", "lights", 0, 1},
        LoadCase{"flag hex one checks", "lights = 0x1", "lights", 0, 1},
        LoadCase{"flag zero clears", "lights = 0", "lights", 1, 0},
        LoadCase{"flag hex zero clears", "lights = 0x0", "lights", 1, 0},
        LoadCase{"flag word leaves it", "lights = yes", "lights", 1, 1},
        LoadCase{"flag empty leaves it", "lights =", "lights", 0, 0},
        LoadCase{"flag key in other case", "Lights = 0", "lights", 1, 0},
        LoadCase{"radar file 1 is top right", "raderpos = 1", "raderpos", 3, 2},
        LoadCase{"radar file 2 is bottom left", "raderpos = 2", "raderpos", 3, 1},
        LoadCase{"radar file 0 is top left", "raderpos = 0", "raderpos", 3, 0},
        LoadCase{"radar above range selects last", "raderpos = 7", "raderpos", 0, 3},
        LoadCase{"radar below -1 clears", "raderpos = -3", "raderpos", 3, -1},
        LoadCase{"radar missing keeps bottom left", "other = 1", "raderpos", 1, 1},
        LoadCase{"radar missing keeps top right", "other = 1", "raderpos", 2, 2},
        LoadCase{"ball above range selects last", "balltype = 5", "balltype", 0, 1},
        LoadCase{"ball -1 clears", "balltype = -1", "balltype", 0, -1},
        LoadCase{"volume above 100 clamps", "volume_bgm = 150", "volume_bgm", 40, 100},
        LoadCase{"volume below 0 clamps", "volume_bgm = -5", "volume_bgm", 40, 0},
        LoadCase{"volume in range", "volume_bgm = 55", "volume_bgm", 40, 55},
        LoadCase{"sensitivity six decimals", "mousesensitivity = 0.002500", "mousesensitivity", 100, 250},
        LoadCase{"sensitivity short", "mousesensitivity = 0.0025", "mousesensitivity", 100, 250},
        LoadCase{"sensitivity exponent", "mousesensitivity = 2.5e-3", "mousesensitivity", 100, 250},
        LoadCase{"sensitivity comma is invalid", "mousesensitivity = 0,0025", "mousesensitivity", 100, 100},
        LoadCase{"sensitivity exact half to even", "mousesensitivity = 0.0000125", "mousesensitivity", 100, 1},
        LoadCase{"sensitivity product is no exact half", "mousesensitivity = 0.000025", "mousesensitivity", 100, 3},
        LoadCase{"sensitivity above range clamps", "mousesensitivity = 1.0", "mousesensitivity", 100, 1000},
        LoadCase{"sensitivity negative clamps", "mousesensitivity = -0.5", "mousesensitivity", 100, 0},
        LoadCase{"eye height rounds down", "eyeheight = 130.4", "eyeheight", 0, 130},
        LoadCase{"eye height rounds up", "eyeheight = 130.6", "eyeheight", 0, 131},
        LoadCase{"eye height half to even down", "eyeheight = 130.5", "eyeheight", 0, 130},
        LoadCase{"eye height half to even up", "eyeheight = 131.5", "eyeheight", 0, 132},
        LoadCase{"eye height huge clamps", "eyeheight = 1e18", "eyeheight", 130, 1000},
        LoadCase{"eye height invalid keeps", "eyeheight = high", "eyeheight", 77, 77}),
    [](const testing::TestParamInfo<LoadCase>& info) {
      std::string name = info.param.behaviour;
      for (char& c : name) {
        // Test names may hold only letters, digits and underscores, so every other character of
        // the behaviour text becomes '_'.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST_F(ConfigFileTest, LoadFindsSectionsAndKeysInAnyCaseAndSetsTheName) {
  // Sections and keys match in any case, and "=" needs no spaces; the name keeps its comma and
  // blanks.
  WriteFile("[ENVIRONMENT]\r\nMouseSensitivity=0.0005\r\n[Player]\r\nNAME=Jiro Yamada, the long name\r\n");
  FakeControls controls;
  Load(controls);
  EXPECT_EQ(controls["mousesensitivity"], 50);
  EXPECT_EQ(controls.name, "Jiro Yamada, the long name");
}

TEST_F(ConfigFileTest, EmptyNameEntryEmptiesTheFieldAndMissingNameKeepsIt) {
  FakeControls controls;
  // An empty name entry empties the field, while a player section without a name entry leaves
  // "Kept" alone.
  WriteFile("[player]\r\nname=\r\n");
  Load(controls);
  EXPECT_EQ(controls.name, "");

  controls.name = "Kept";
  WriteFile("[player]\r\nteam=1\r\n");
  Load(controls);
  EXPECT_EQ(controls.name, "Kept");
}

TEST_F(ConfigFileTest, MissingFileLeavesEveryControlAsItIs) {
  FakeControls controls;
  // Non-design values make sure that an unchanged result means the load touched nothing, not that
  // it reset to design.
  controls["volume_bgm"] = 3;
  controls["raderpos"] = -1;
  const FakeControls before = controls;
  Load(controls);
  EXPECT_EQ(controls.values, before.values);
  EXPECT_EQ(controls.name, before.name);
}

TEST_F(ConfigFileTest, LaterLoadKeepsValuesOfKeysTheSecondFileLacks) {
  FakeControls controls;
  WriteFile("[sound]\r\nvolume_bgm=12\r\nvolume_vss=13\r\n");
  Load(controls);
  WriteFile("[sound]\r\nvolume_vss=14\r\n");
  // The second file lacks volume_bgm, so 12 from the first load must survive; loading does not
  // reset unmentioned controls.
  Load(controls);
  EXPECT_EQ(controls["volume_bgm"], 12);
  EXPECT_EQ(controls["volume_vss"], 14);
}

TEST_F(ConfigFileTest, CommaSeparatorReadsCommaReals) {
  // 0,0025 is scaled to 250, and 150,25 rounds to 150.
  WriteFile("[environment]\r\nmousesensitivity=0,0025\r\neyeheight=150,25\r\n");
  FakeControls controls;
  Load(controls, ',');
  EXPECT_EQ(controls["mousesensitivity"], 250);
  EXPECT_EQ(controls["eyeheight"], 150);
}

// A file as the game writes it, loaded and saved where the separator is ",":
// the user's values survive, written in the user's form.
TEST_F(ConfigFileTest, CommaSeparatorKeepsTheValuesOfAPointFile) {
  WriteFile("[environment]\r\nmousesensitivity = 0.0025\r\neyeheight = 150.000000\r\n");
  FakeControls controls;
  // Under ',' the point-form values are still read (0.0025 gives 250). They are then written with
  // commas, and a reload gives the same controls.
  Load(controls, ',');
  EXPECT_EQ(controls["mousesensitivity"], 250);
  EXPECT_EQ(controls["eyeheight"], 150);

  Save(controls, ',');
  const std::string text = ReadFile();
  EXPECT_NE(text.find("mousesensitivity = 0,002500\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("eyeheight = 150,000000\r\n"), std::string::npos) << text;
  FakeControls again;
  Load(again, ',');
  EXPECT_EQ(again.values, controls.values);
}

struct FailingRowCase {
  const char* behaviour;
  const char* line;
  std::string_view expectedMessage;
};

class FailingRowTest : public ConfigFileTest, public testing::WithParamInterface<FailingRowCase> {};

// The load stops at the failing row: rows before it keep their new values, the
// rows after it are not read.
TEST_P(FailingRowTest, EndsTheLoadAtThatRow) {
  const FailingRowCase& c = GetParam();
  // birdeye after the failing row stays at its design 0, and [sound] is never reached, so
  // volume_bgm stays at 40; lights and raderpos before it already read 0.
  WriteFile("[environment]\r\nlights=0\r\nraderpos=0\r\n"s + c.line + "\r\nbirdeye=1\r\n[sound]\r\nvolume_bgm=1\r\n");
  FakeControls controls;
  try {
    Load(controls);
    FAIL() << "no error raised";
  } catch (const platform::Exception& error) {
    EXPECT_EQ(error.message(), c.expectedMessage);
  }
  EXPECT_EQ(controls["lights"], 0);
  EXPECT_EQ(controls["raderpos"], 0);
  EXPECT_EQ(controls["birdeye"], 0);
  EXPECT_EQ(controls["volume_bgm"], 40);
}

// 1e400 is beyond the range of double. 1e15 scaled by 100000 is 1e20, and 1e19 is itself above the
// 64-bit limit of about 9.22e18, so both are rejected as invalid operations.
INSTANTIATE_TEST_SUITE_P(Rows, FailingRowTest,
                         testing::Values(FailingRowCase{"SensitivityBeyondDoubleOverflows", "mousesensitivity=1e400",
                                                        "浮動小数点数のオーバーフロー"},
                                         FailingRowCase{"SensitivityBeyond64BitsIsInvalid", "mousesensitivity=1e15",
                                                        "不正な浮動小数点数演算命令"},
                                         FailingRowCase{"EyeHeightBeyond64BitsIsInvalid", "eyeheight=1e19",
                                                        "不正な浮動小数点数演算命令"}),
                         [](const testing::TestParamInfo<FailingRowCase>& info) { return info.param.behaviour; });

TEST_F(ConfigFileTest, SaveRulesForRadioAndSpinnerExtremes) {
  struct Case {
    const char* key;
    std::int32_t value;
    const char* line;
  };
  for (const Case& c :
       {Case{"raderpos", 1, "raderpos = 2"}, Case{"raderpos", 2, "raderpos = 1"}, Case{"raderpos", -1, "raderpos = -1"},
        Case{"mousesensitivity", 1000, "mousesensitivity = 0.010000"},
        Case{"mousesensitivity", 0, "mousesensitivity = 0.000000"},
        Case{"mousesensitivity", 1, "mousesensitivity = 0.000010"},
        Case{"eyeheight", 1000, "eyeheight = 1000.000000"}}) {
    FakeControls controls;
    controls[c.key] = c.value;
    // Removing the file makes every pass a full save into a missing file instead of an update of
    // the previous pass's output.
    std::filesystem::remove(path_);
    Save(controls);
    // The CRLF on both sides makes the search match a whole line, so "eyeheight = 1000.000000"
    // cannot be found inside a longer entry.
    EXPECT_NE(ReadFile().find("\r\n"s + c.line + "\r\n"), std::string::npos) << c.key << "=" << c.value;
  }
}

TEST_F(ConfigFileTest, NameBytesTravelUnchanged) {
  // The bytes must come back from save and load exactly, with no conversion.
  const std::string name = "\x83\x5c\x83\x74\x83\x67 \xff\x80"s;  // CP932 text and stray bytes
  FakeControls controls;
  controls.name = name;
  Save(controls);
  FakeControls loaded;
  Load(loaded);
  EXPECT_EQ(loaded.name, name);
}

TEST_F(ConfigFileTest, SaveIntoMissingFolderRaisesCreateErrorAndCreatesNothing) {
  const std::string missing = dir_ / "gone/config.cfg";
  try {
    config::SaveConfigFile(missing, FakeControls{}, '.');
    FAIL() << "no error raised";
  } catch (const platform::EFCreateError& error) {
    EXPECT_EQ(error.message(), "ファイル " + missing + " を作成できません");
  }
  // An empty listing shows that the failed save created neither the missing folder nor any file.
  EXPECT_EQ(dir_.entries(), std::set<std::string>{});
}

}  // namespace

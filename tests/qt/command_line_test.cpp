/*
 * Tests the command-line mode that writes a player name into the config file the window last
 * remembered. Each test sets form.OpenDialog.FileName, then Run hands app::RunCommandLineMode
 * three things: that file name as a QtWindowPort reports it, the arguments, and two callbacks. One
 * callback saves through config::SavePlayerName and the other counts termination requests.
 * Assertions read back the file's bytes, the temp folder's entries and that count. Refused names
 * and failed saves are expected as exceptions, with no termination. The last test checks how argv
 * becomes those arguments.
 */
#include "qt/window_port.h"
#include "startup/command_line.h"
#include "linux/player_name_arguments.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/config_file.h"
#include "platform/errors.h"
#include "common/temp_dir.h"
#include "qt/main_window.h"

using namespace std::string_literals;
using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;

namespace {

class CommandLineTest : public ::testing::Test {
 protected:
  // A fresh QtWindowPort is built on each call, so the file name is taken from the form as it
  // stands at that moment. The termination callback only increments a counter, so a test can see
  // whether, and how often, termination was asked for.
  void Run(const std::vector<std::string>& arguments) {
    qt::QtWindowPort window(form);
    app::RunCommandLineMode(
        window.ConfigFileName(), arguments,
        [](const std::string& fileName, const std::string& name) { config::SavePlayerName(fileName, name); },
        [this] { ++terminationRequests; });
  }

  TempDir folder;
  // The config file lives inside the temp folder, so folder.entries() can prove that no other file
  // was created beside it.
  std::string configFile = folder / "game.cfg";
  qt::TMainForm form;
  int terminationRequests = 0;
};

TEST_F(CommandLineTest, FirstArgumentBecomesThePlayerNameThenTerminationIsRequested) {
  form.OpenDialog.FileName = configFile;

  Run({"Taro", "Jiro"});

  // Only the first argument is saved and "Jiro" is ignored. The writer uses CRLF line ends, puts
  // spaces around "=" and leaves a blank line after each section.
  EXPECT_EQ(ReadBytes(configFile), "[player]\r\nname = Taro\r\n\r\n");
  EXPECT_EQ(terminationRequests, 1);
}

TEST_F(CommandLineTest, NameOnlySaveKeepsEveryOtherEntry) {
  form.OpenDialog.FileName = configFile;
  WriteBytes(configFile, "[sound]\r\nvolume_bgm=7\r\n[player]\r\nname=Old\r\nteam=red\r\n");

  // The whole file is rewritten in the same layout: section and key order are kept, and only name
  // changes. A name containing "=" is stored whole after the first separator.
  Run({"a=b"});

  EXPECT_EQ(ReadBytes(configFile), "[sound]\r\nvolume_bgm = 7\r\n\r\n[player]\r\nname = a=b\r\nteam = red\r\n\r\n");
}

TEST_F(CommandLineTest, DoesNothingWithoutArgumentOrWithoutRememberedFile) {
  form.OpenDialog.FileName = configFile;
  // With an empty argument list the file must not even be created.
  Run({});

  form.OpenDialog.FileName.clear();
  // The second no-op case is an argument with no remembered file. Because neither call may write
  // anything, the folder is expected to stay empty.
  Run({"Taro"});

  EXPECT_EQ(folder.entries(), std::set<std::string>{});
  EXPECT_EQ(terminationRequests, 0);
  EXPECT_EQ(form.OpenDialog.FileName, "") << "the argument does not choose a file";
}

struct RefusedName {
  const char* behaviour;
  std::string name;
};

class CommandLineRefusalTest : public CommandLineTest, public ::testing::WithParamInterface<RefusedName> {};

TEST_P(CommandLineRefusalTest, NameThatWouldBreakTheLineIsRefusedBeforeWriting) {
  const auto before = "[player]\r\nname = Taro\r\n\r\n"s;
  WriteBytes(configFile, before);
  form.OpenDialog.FileName = configFile;

  try {
    Run({GetParam().name});
    FAIL() << "the name was accepted";
  } catch (const app::EInvalidPlayerName& error) {
    EXPECT_EQ(error.className(), "EInvalidPlayerName");
    EXPECT_EQ(error.message(), "プレイヤー名に改行を含めることはできません");
  }
  EXPECT_EQ(ReadBytes(configFile), before);
  EXPECT_EQ(folder.entries(), std::set<std::string>{"game.cfg"}) << "no temporary file is left either";
  EXPECT_EQ(terminationRequests, 0);
}

// The last lambda names each instance after its behaviour. The nul_byte case uses an s literal so
// the embedded NUL stays in the string; a plain char pointer would stop at it.
INSTANTIATE_TEST_SUITE_P(LineBreaks, CommandLineRefusalTest,
                         ::testing::Values(RefusedName{"line_feed", "Ta\nro"}, RefusedName{"carriage_return", "Ta\rro"},
                                           RefusedName{"new_section_after_break", "x\r\n[environment]"},
                                           RefusedName{"nul_byte", "Ta\0ro"s}, RefusedName{"break_at_end", "Taro\n"}),
                         [](const auto& info) { return std::string(info.param.behaviour); });

TEST_F(CommandLineTest, FailedSaveRaisesTheFileErrorWithoutTermination) {
  // The "gone" subfolder is never created, so creating the file must fail. The error message is
  // expected to carry the full path.
  const std::string missing = folder / "gone/game.cfg";
  form.OpenDialog.FileName = missing;

  try {
    Run({"Taro"});
    FAIL() << "saving into a missing folder succeeded";
  } catch (const platform::EFCreateError& error) {
    EXPECT_EQ(error.message(), "ファイル " + missing + " を作成できません");
  }
  EXPECT_EQ(terminationRequests, 0);
}

TEST(PlayerNameArguments, SkipProgramNameAndConvertToConfigurationCodePage) {
  const char* argv[] = {"/opt/ferrowick-config", "太郎", "a☃b", "Jiro Yamada", nullptr};

  // argc counts argv[0] but not the trailing nullptr, as a real argv does. The program name is
  // dropped, "Jiro Yamada" stays one argument, and a character with no code-page form becomes "?".
  const auto arguments = app::PlayerNameArguments(4, argv);

  // CP932 for 太郎; the snowman has no CP932 form.
  EXPECT_EQ(arguments, (std::vector<std::string>{"\x91\xbe\x98\x59", "a?b", "Jiro Yamada"}));
}

}  // namespace

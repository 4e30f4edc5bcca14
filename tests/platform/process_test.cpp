#include "platform/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/system_calls.h"

namespace platform {
namespace {

using Tokens = std::vector<std::string>;

TEST(ExecutablePath, NamesTheRunningExecutable) {
  const std::string path = ExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  struct stat named {};
  struct stat running {};
  ASSERT_EQ(::stat(path.c_str(), &named), 0);
  ASSERT_EQ(::stat("/proc/self/exe", &running), 0);
  EXPECT_EQ(named.st_ino, running.st_ino);
  EXPECT_EQ(named.st_dev, running.st_dev);
}

// Without /proc the path comes from the name the program was started by: never
// an empty path, which would name a state file in the working folder.
TEST(ExecutablePath, NamesTheRunningExecutableWithoutProc) {
  struct NoLinks : SystemCalls {
    ssize_t readlink(const char*, char*, std::size_t) override {
      errno = ENOENT;
      return -1;
    }
  } calls;
  ScopedSystemCalls use(calls);
  const std::string path = ExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  struct stat named {};
  struct stat running {};
  ASSERT_EQ(::stat(path.c_str(), &named), 0);
  ASSERT_EQ(::stat("/proc/self/exe", &running), 0);
  EXPECT_EQ(named.st_ino, running.st_ino);
}

TEST(EditorStateFileName, ReplacesTheLastExtensionOfTheFileName) {
  const struct {
    const char* behaviour;
    std::string path;
    std::string stateFile;
  } cases[] = {
      {"no extension: appended", "/opt/tools/ferrowick-config", "/opt/tools/ferrowick-config.ini"},
      {"dot in a folder is no extension", "/opt/my.tools/ferrowick-config", "/opt/my.tools/ferrowick-config.ini"},
      {"extension replaced", "/opt/tools/cfg.old", "/opt/tools/cfg.ini"},
      {"only the last extension", "/opt/tools/cfg.old.exe", "/opt/tools/cfg.old.ini"},
      {"name ending in a dot", "/opt/tools/cfg.", "/opt/tools/cfg.ini"},
      {"name that is only an extension", "/opt/tools/.cfg", "/opt/tools/.ini"},
      {"bare name", "cfgedit", "cfgedit.ini"},
      {"backslash is an ordinary byte here", "/opt/a.b\\c", "/opt/a.ini"},
      {"UTF-8 name before the dot", "/opt/\xE3\x81\x82.exe", "/opt/\xE3\x81\x82.ini"},
      {"UTF-8 folder before a slash", "/opt/\xE3\x81\x82/cfg", "/opt/\xE3\x81\x82/cfg.ini"},
      {"code-page name with a backslash trail byte", "/opt/\x95\x5C.exe", "/opt/\x95\x5C.ini"},
      {"empty path", "", ".ini"},
  };
  for (const auto& c : cases) EXPECT_EQ(EditorStateFileName(c.path), c.stateFile) << c.behaviour;
}

TEST(ApplicationTitle, FileNameCutAtItsFirstDotWithTheRestLowerCased) {
  const struct {
    const char* behaviour;
    std::string path;
    std::string title;
  } cases[] = {
      {"first letter kept, the rest lowered", "/x/CfgEdit.exe", "Cfgedit"},
      {"lower case stays", "/x/ferrowick-config", "ferrowick-config"},
      {"cut at the first dot", "/x/CFG.old.exe", "Cfg"},
      {"dot in a folder does not cut", "/opt/my.tools/EDIT", "Edit"},
      {"lower-case first letter stays lower", "/x/cFG", "cfg"},
      {"bare name", "CfgEdit.exe", "Cfgedit"},
      {"name that is only an extension", "/x/.hidden", ""},
      {"UTF-8 first character, ASCII after it lowered", "/x/\xC3\x84" "BC", "\xC3\x84" "bc"},
      {"digits and signs unchanged", "/x/A-B_9", "A-b_9"},
  };
  for (const auto& c : cases) EXPECT_EQ(ApplicationTitle(c.path), c.title) << c.behaviour;
}

struct SplitCase {
  const char* behaviour;
  std::string commandLine;
  Tokens arguments;
};

// Each example is the command line after the program's own name.
TEST(SplitCommandLine, DocumentedExamples) {
  const SplitCase cases[] = {
      {"one word", "Taro", {"Taro"}},
      {"quoted blank kept", "\"Taro Yamada\"", {"Taro Yamada"}},
      {"second argument separate", "Taro Jiro", {"Taro", "Jiro"}},
      {"leading quote pair skipped", "\"\" Taro", {"Taro"}},
      {"quote pair alone is no argument", "\"\"", {}},
      {"quoted stretches inside a token", "Ta\"ro Ya\"mada", {"Taro Yamada"}},
      {"unclosed quote runs to the end", "\"Taro", {"Taro"}},
      {"backslash is no escape", "a\\\"b c\"", {"a\\b c"}},
      {"single quoted blank", "\" \"", {" "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    EXPECT_EQ(SplitCommandLine("CfgEdit.exe " + c.commandLine), c.arguments);
    EXPECT_EQ(SplitCommandLine("\"C:\\Program Files\\Cfg Edit\\CfgEdit.exe\" " + c.commandLine), c.arguments);
  }
}

TEST(SplitCommandLine, SeparatorsQuotesAndTheEnd) {
  const SplitCase cases[] = {
      {"empty line", "", {}},
      {"program name only", "prog", {}},
      {"trailing blanks", "prog   ", {}},
      {"first word is always the program's", "Taro", {}},
      {"quote pair before the program name is skipped", "\"\" prog Taro", {"Taro"}},
      {"tabs, line breaks and control bytes separate", "prog\ta\r\nb\x01" "c\x1F" "d", {"a", "b", "c", "d"}},
      {"DEL and bytes above separate nothing", "prog a\x7F" "b", {"a\x7F" "b"}},
      {"separators kept inside quotes", "prog \"a\tb\"", {"a\tb"}},
      {"quoted stretch followed by more text", "prog \"Taro Yamada\"x", {"Taro Yamadax"}},
      {"quote pair inside a token vanishes", "prog a\"\"b", {"ab"}},
      {"mix of blanks and pairs skipped", "prog  \"\" \"\"\"\" b", {"b"}},
      {"quote pair at the end ends the count", "prog a \"\"", {"a"}},
      {"lone quote at the end is an empty token", "prog a \"", {"a"}},
      {"quoted empty then a word", "prog \"\"\"a\"\"\"", {"a"}},
      {"three arguments", "prog a b c", {"a", "b", "c"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.commandLine), c.arguments) << c.behaviour;
}

TEST(SplitCommandLine, DoubleByteCharactersAreTakenWhole) {
  const SplitCase cases[] = {
      {"second byte is a blank", "prog \x81\x20x", {"\x81\x20x"}},
      {"second byte is a quote", "prog \x81\"a b", {"\x81\"a", "b"}},
      {"second byte is a backslash", "prog \x95\x5C \x83\x5C", {"\x95\x5C", "\x83\x5C"}},
      {"inside quotes", "prog \"\x81\" x\"", {"\x81\" x"}},
      {"lead byte at the very end", "prog ab\x81", {"ab\x81"}},
      {"program name holding one", "\x95\x5C\x81\x20prog Taro", {"Taro"}},
      {"name bytes unchanged", "prog \x91\xBE\x98\x59", {"\x91\xBE\x98\x59"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.commandLine), c.arguments) << c.behaviour;
}

TEST(CommandLineArguments, AlreadySplitArgumentsFollowTheSameRules) {
  const struct {
    const char* behaviour;
    std::vector<const char*> argv;
    Tokens arguments;
  } cases[] = {
      {"no arguments", {"prog"}, {}},
      {"one argument", {"prog", "Taro"}, {"Taro"}},
      {"blank kept", {"prog", "Taro Yamada"}, {"Taro Yamada"}},
      {"empty argument skipped", {"prog", "", "Taro"}, {"Taro"}},
      {"only an empty argument", {"prog", ""}, {}},
      {"quotes removed", {"prog", "a\"b"}, {"ab"}},
      {"quotes only: skipped", {"prog", "\"\"", "x"}, {"x"}},
      {"later arguments kept in order", {"prog", "a", "b"}, {"a", "b"}},
      {"bytes unchanged", {"prog", "\xE5\xA4\xAA\xE9\x83\x8E \\x"}, {"\xE5\xA4\xAA\xE9\x83\x8E \\x"}},
      {"program name ignored", {"\"\""}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CommandLineArguments(static_cast<int>(c.argv.size()), c.argv.data()), c.arguments) << c.behaviour;
  }
  EXPECT_EQ(CommandLineArguments(0, nullptr), Tokens{});
}

}  // namespace
}  // namespace platform

// The command-line splitting rules, the same on every system.

#include "platform/process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line_examples.h"

namespace platform {
namespace {

using Tokens = std::vector<std::string>;

// One row of a splitting table. behaviour labels the row when it fails, commandLine includes the
// program's word, and arguments is what must remain once that word is dropped.
struct SplitCase {
  const char* behaviour;
  std::string commandLine;
  Tokens arguments;
};

// Each shared example follows two spellings of the program name, a bare one and a quoted path that
// holds blanks. Both must split the same way, so how the first word is read never changes the
// arguments after it.
TEST(SplitCommandLine, DocumentedExamples) {
  for (const auto& c : test_support::kCommandLineExamples) {
    SCOPED_TRACE(c.behaviour);
    EXPECT_EQ(SplitCommandLine("CfgEdit.exe " + c.commandLine), c.arguments);
    EXPECT_EQ(SplitCommandLine("\"C:\\Program Files\\Cfg Edit\\CfgEdit.exe\" " + c.commandLine), c.arguments);
  }
}

// The first word is dropped whatever it says, as with "Taro" alone. Tabs, line breaks and control
// bytes such as 0x01 and 0x1F separate like blanks, while DEL (0x7F) stays inside a token. No row
// yields an empty argument: "prog a \"\"" gives only "a".
TEST(SplitCommandLine, SeparatorsQuotesAndTheEnd) {
  const SplitCase cases[] = {
      {"empty line", "", {}},
      {"program name only", "prog", {}},
      {"trailing blanks", "prog   ", {}},
      {"first word is always the program's", "Taro", {}},
      {"quote pair before the program name is skipped", "\"\" prog Taro", {"Taro"}},
      {"tabs, line breaks and control bytes separate",
       "prog\ta\r\nb\x01"
       "c\x1F"
       "d",
       {"a", "b", "c", "d"}},
      {"DEL and bytes above separate nothing",
       "prog a\x7F"
       "b",
       {"a\x7F"
        "b"}},
      {"separators kept inside quotes", "prog \"a\tb\"", {"a\tb"}},
      {"quoted stretch followed by more text", "prog \"Taro Yamada\"x", {"Taro Yamadax"}},
      {"quote pair inside a token vanishes", "prog a\"\"b", {"ab"}},
      {"mix of blanks and pairs skipped", "prog  \"\" \"\"\"\" b", {"b"}},
      {"quote pair at the end ends the count", "prog a \"\"", {"a"}},
      {"lone quote at the end is an empty token", "prog a \"", {"a"}},
      {"quoted empty then a word", "prog \"\"\"a\"\"\"", {"a"}},
      {"three arguments", "prog a b c", {"a", "b", "c"}},
  };
  // Each row's behaviour text is streamed onto its failure, so the failing row names itself while
  // the other rows still run.
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.commandLine), c.arguments) << c.behaviour;
}

// A lead byte takes the byte after it as one character, so a second byte equal to a blank, a quote
// or a backslash loses its usual meaning. A lead byte at the very end stays in its token, and the
// program's word is skipped whole even when it holds such a pair.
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

// CommandLineArguments takes argc and argv already split. argv[0] is dropped, arguments that are
// empty or hold only quotes are skipped, and quotes inside are removed. Blanks, backslashes and
// other bytes are kept.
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
  // A zero count with a null array must give an empty list.
  EXPECT_EQ(CommandLineArguments(0, nullptr), Tokens{});
}

}  // namespace
}  // namespace platform

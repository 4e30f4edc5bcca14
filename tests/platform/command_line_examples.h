#pragma once
// The documented command-line examples: each line is what follows the
// program's own name, and the arguments it must give. The splitter's own
// tests and the Windows test of real command lines both walk this table.

#include <string>
#include <vector>

namespace test_support {

struct CommandLineExample {
  const char* behaviour;
  std::string commandLine;
  std::vector<std::string> arguments;
};

inline const CommandLineExample kCommandLineExamples[] = {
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

}  // namespace test_support

// The command-line splitter on any bytes. The input is read once as a whole
// command line and once as a list of arguments: the pieces between its
// double quotes, which no argument can hold.
//
// Invariants:
// - no argument is empty, and a double quote stands in one only as the
//   second byte of a double-byte character;
// - arguments whose last character is whole (not a lone lead byte), each put
//   in double quotes after the program's name, split back to themselves; so
//   do the arguments a command line split into;
// - arguments without separators or quotes need no quotes, and split back
//   from a line that gives them as they are;
// - an already split argv that holds such arguments gives them unchanged.

#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/codepage.h"
#include "platform/process.h"

namespace {

using platform::IsLeadByte;
using platform::SplitCommandLine;

bool IsSeparator(char c) { return c >= 1 && c <= 32; }

// Steps through text by characters of the code page, as the splitter does.
template <typename Visit>
void ForEachCharacter(std::string_view text, Visit&& visit) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    visit(text.substr(i, length));
    i += length;
  }
}

bool EndsWithWholeCharacter(std::string_view text) {
  bool whole = true;
  ForEachCharacter(text,
                   [&](std::string_view c) { whole = c.size() == 2 || !IsLeadByte(static_cast<unsigned char>(c[0])); });
  return whole;
}

void CheckArgument(std::string_view argument) {
  FUZZ_CHECK(!argument.empty());
  ForEachCharacter(argument, [](std::string_view c) { FUZZ_CHECK(c.size() == 2 || c[0] != '"'); });
}

std::string Quoted(const std::vector<std::string>& arguments) {
  std::string line = "\"C:\\Program Files\\CfgEdit.exe\"";
  for (const std::string& argument : arguments) line += " \"" + argument + "\"";
  return line;
}

void CheckQuotedRoundTrip(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (!EndsWithWholeCharacter(argument)) return;
  }
  FUZZ_CHECK(SplitCommandLine(Quoted(arguments)) == arguments);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const std::vector<std::string> split = SplitCommandLine(input);
  for (const std::string& argument : split) CheckArgument(argument);
  CheckQuotedRoundTrip(split);

  // The pieces between the input's quotes that are whole as arguments.
  std::vector<std::string> arguments;
  std::vector<std::string> bare;  // those that need no quotes
  for (std::size_t at = 0; at <= input.size();) {
    const std::size_t end = std::min(input.find('"', at), input.size());
    const std::string piece(input.substr(at, end - at));
    at = end + 1;
    if (piece.empty() || !EndsWithWholeCharacter(piece)) continue;
    arguments.push_back(piece);
    bool needsQuotes = false;
    ForEachCharacter(piece, [&](std::string_view c) { needsQuotes |= c.size() == 1 && IsSeparator(c[0]); });
    if (!needsQuotes) bare.push_back(piece);
  }
  CheckQuotedRoundTrip(arguments);

  std::string line = "CfgEdit.exe";
  for (const std::string& argument : bare) line += " " + argument;
  FUZZ_CHECK(SplitCommandLine(line) == bare);

  // As argv, where a NUL would end an argument early.
  std::vector<const char*> argv = {"ferrowick-config"};
  std::vector<std::string> expected;
  for (const std::string& argument : arguments) {
    if (argument.find('\0') != std::string::npos) continue;
    argv.push_back(argument.c_str());
    expected.push_back(argument);
  }
  FUZZ_CHECK(platform::CommandLineArguments(static_cast<int>(argv.size()), argv.data()) == expected);
  return 0;
}

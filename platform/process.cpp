#include "platform/process.h"

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/codepage.h"
#include "platform/path_syntax.h"

namespace platform {
namespace {

using path_syntax::CharacterLength;
using path_syntax::IsFolderSeparator;

// Separators of the command line: the blank and every control character below it.
bool IsSeparator(char c) { return c >= 1 && c <= 32; }

std::string& StartedAs() {
  static std::string path;
  return path;
}

}  // namespace

std::string ExecutablePath() { return StartedAs().empty() ? path_syntax::SystemExecutablePath() : StartedAs(); }

void RunAs(std::string executablePath) { StartedAs() = std::move(executablePath); }

void EndProcess(int exitCode) {
  std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
  __lsan_do_leak_check();
#endif
  std::_Exit(exitCode);
}

std::string_view FileNameOf(std::string_view path) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); i += CharacterLength(path, i)) {
    if (IsFolderSeparator(path[i])) start = i + 1;
  }
  return path.substr(start);
}

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
  std::vector<std::string> arguments;
  const std::size_t size = commandLine.size();
  std::size_t i = 0;
  for (bool programName = true;; programName = false) {
    // Separators and pairs of double quotes before a token are skipped, in any mix.
    while (i < size) {
      if (IsSeparator(commandLine[i])) {
        ++i;
      } else if (commandLine[i] == '"' && i + 1 < size && commandLine[i + 1] == '"') {
        i += 2;
      } else {
        break;
      }
    }
    std::string token;
    bool quoted = false;
    while (i < size && (quoted || !IsSeparator(commandLine[i]))) {
      if (commandLine[i] == '"') {
        // Quotes delimit stretches and are never part of the token.
        quoted = !quoted;
        ++i;
      } else if (IsLeadByte(static_cast<unsigned char>(commandLine[i])) && i + 1 < size) {
        // A double-byte character is taken whole: its second byte is no quote or separator.
        token.append(commandLine.substr(i, 2));
        i += 2;
      } else {
        token += commandLine[i++];
      }
    }
    // Only the end of the text leaves a token empty, and the count stops there.
    if (token.empty()) return arguments;
    if (!programName) arguments.push_back(std::move(token));
  }
}

std::vector<std::string> CommandLineArguments(int argc, const char* const* argv) {
  // The shell has split the line already; what is left of the rules is that
  // quotes are no part of a token and that a token left empty is no argument.
  std::vector<std::string> arguments;
  for (int i = 1; i < argc && argv[i]; ++i) {
    std::string token;
    for (const char* c = argv[i]; *c; ++c) {
      if (*c != '"') token += *c;
    }
    if (!token.empty()) arguments.push_back(std::move(token));
  }
  return arguments;
}

}  // namespace platform

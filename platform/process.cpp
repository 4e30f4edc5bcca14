#include "platform/process.h"

#include "platform/codepage.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/auxv.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/system_calls.h"
#endif

namespace platform {
namespace {

// Everything that differs between the systems.
#ifdef _WIN32

constexpr std::string_view kFolderSeparators = "\\:";

// Paths are code-page text, where a trail byte may be a backslash.
std::size_t PathCharacterLength(std::string_view path, std::size_t at) {
  return IsLeadByte(static_cast<unsigned char>(path[at])) && at + 1 < path.size() ? 2 : 1;
}

std::string SystemExecutablePath() {
  char buffer[MAX_PATH];
  const DWORD length = ::GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  return std::string(buffer, length);
}

StartupShowState SystemShowState() {
  STARTUPINFOA info{};
  info.cb = sizeof info;
  ::GetStartupInfoA(&info);
  if (info.dwFlags & STARTF_USESHOWWINDOW) {
    if (info.wShowWindow == SW_SHOWMAXIMIZED) return StartupShowState::Maximized;
    if (info.wShowWindow == SW_SHOWMINNOACTIVE) return StartupShowState::MinimizedNoActivate;
  }
  return StartupShowState::Normal;
}

#else

constexpr std::string_view kFolderSeparators = "/";

// Paths are bytes in the file system's encoding, UTF-8, where a byte below
// 0x80 is always a character of its own. (Neither "." nor "/" can be a code-page
// trail byte either, so code-page names come out the same.)
std::size_t PathCharacterLength(std::string_view, std::size_t) { return 1; }

std::string SystemExecutablePath() {
  if (auto path = ReadSymbolicLink("/proc/self/exe")) return *path;
  // No /proc (or it failed us): the name the kernel started the program by,
  // made absolute. Never an empty path, which would put the editor state file
  // into whatever the working folder happens to be.
  const auto* started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
  if (!started || !*started) return {};
  if (started[0] == '/') return started;
  std::string folder(4096, '\0');
  if (!System().getcwd(folder.data(), folder.size())) return {};
  return folder.c_str() + std::string("/") + started;
}

// X11 has no start-up request for how the first window is shown.
StartupShowState SystemShowState() { return StartupShowState::Normal; }

#endif

bool IsFolderSeparator(char c) { return kFolderSeparators.find(c) != std::string_view::npos; }

// Separators of the command line: the blank and every control character below it.
bool IsSeparator(char c) { return c >= 1 && c <= 32; }

}  // namespace

std::string ExecutablePath() { return SystemExecutablePath(); }

std::string EditorStateFileName(std::string_view executablePath) {
  // The last dot counts only when no folder separator follows it.
  std::size_t extension = std::string_view::npos;
  for (std::size_t i = 0; i < executablePath.size(); i += PathCharacterLength(executablePath, i)) {
    if (executablePath[i] == '.') {
      extension = i;
    } else if (IsFolderSeparator(executablePath[i])) {
      extension = std::string_view::npos;
    }
  }
  return std::string(executablePath.substr(0, extension)) + ".ini";
}

std::string_view FileNameOf(std::string_view path) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); i += PathCharacterLength(path, i)) {
    if (IsFolderSeparator(path[i])) start = i + 1;
  }
  return path.substr(start);
}

std::string ApplicationTitle(std::string_view executablePath) {
  const std::string_view fileName = FileNameOf(executablePath);
  std::string title;
  for (std::size_t i = 0; i < fileName.size() && fileName[i] != '.';) {
    const std::size_t length = PathCharacterLength(fileName, i);
    char c = fileName[i];
    if (i > 0 && length == 1 && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    title += c;
    title.append(fileName.substr(i + 1, length - 1));
    i += length;
  }
  return title;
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

StartupShowState RequestedShowState() { return SystemShowState(); }

}  // namespace platform

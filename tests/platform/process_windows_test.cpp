// What the program learns about itself on Windows: the module path, the path
// rules with "\" and ":" on UTF-8 names, and the real command line and
// start-up information of a child started with CreateProcessW.

#include <windows.h>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "command_line_examples.h"
#include "platform/files.h"
#include "platform/process.h"

namespace platform {
namespace {

using Tokens = std::vector<std::string>;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

TEST(ExecutablePath, NamesTheRunningModule) {
  const std::string path = ExecutablePath();
  ASSERT_GE(path.size(), 3u);
  EXPECT_EQ(path.substr(1, 2), ":\\") << path;
  EXPECT_TRUE(Lower(path).ends_with("\\platform_tests.exe")) << path;
  EXPECT_TRUE(IsExistingFile(path)) << path;
}

struct ChildReport {
  int showState = -1;
  Tokens arguments;
};

Tokens ParseLines(const std::string& output) {
  Tokens lines;
  std::string line;
  for (char c : output) {
    if (c == '\r') continue;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  return lines;
}

std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return bytes;
}

std::wstring Widen(UINT codePage, const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  const int length = ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                           static_cast<int>(wide.size()));
  wide.resize(static_cast<std::size_t>(length > 0 ? length : 0));
  return wide;
}

// Starts the printing child beside this suite with exactly this command line
// and start-up show request, and reads what it printed.
ChildReport RunChild(const std::wstring& commandLine, int showWindow = -1) {
  std::string folder = ExecutablePath();
  folder.resize(folder.rfind('\\') + 1);
  const std::string child = folder + "print_arguments.exe";

  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return {};
  ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  if (showWindow >= 0) {
    startup.dwFlags |= STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showWindow);
  }
  std::wstring mutableLine = commandLine;
  PROCESS_INFORMATION process{};
  const BOOL started = ::CreateProcessW(Widen(CP_UTF8, child).c_str(), mutableLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
  ::CloseHandle(writeEnd);
  std::string output;
  if (started) {
    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0) output.append(buffer, read);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
  }
  ::CloseHandle(readEnd);

  ChildReport report;
  const Tokens lines = ParseLines(output);
  if (lines.empty() || !lines[0].starts_with("show ")) return report;
  report.showState = std::stoi(lines[0].substr(5));
  for (std::size_t i = 1; i < lines.size(); ++i) report.arguments.push_back(FromHex(lines[i]));
  return report;
}

// The examples of the splitting rules, through the wide command line the
// system hands a real process, after two spellings of its name: arguments
// arrive as code page 932 text whatever the system's ANSI code page.
TEST(SystemCommandLine, RealCommandLinesSplitByTheRules) {
  // The documented examples, then Japanese names (written here in 932).
  std::vector<test_support::CommandLineExample> cases(std::begin(test_support::kCommandLineExamples),
                                                      std::end(test_support::kCommandLineExamples));
  cases.push_back({"Shift-JIS name passes unchanged", "\x91\xBE\x98\x59", {"\x91\xBE\x98\x59"}});
  cases.push_back({"trail byte that is a backslash before a quote", "\"\x95\x5C\" \x83\x5C", {"\x95\x5C", "\x83\x5C"}});
  cases.push_back(
      {"quoted name with a blank", "\"\x97\xE9\x96\xD8 \x88\xEA\x98\x59\"", {"\x97\xE9\x96\xD8 \x88\xEA\x98\x59"}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    EXPECT_EQ(RunChild(L"print_arguments.exe " + Widen(932, c.commandLine)).arguments, c.arguments);
    EXPECT_EQ(RunChild(L"\"C:\\Program Files\\Cfg Edit\\CfgEdit.exe\" " + Widen(932, c.commandLine)).arguments,
              c.arguments);
  }
}

TEST(SystemCommandLine, CharactersCodePage932LacksBecomeQuestionMarks) {
  // One "?" per character, also for one outside the basic plane (two UTF-16 units).
  EXPECT_EQ(RunChild(L"x J\u00FCrgen \"\U0001F600\u9234\"").arguments, (Tokens{"J?rgen", "?\x97\xE9"}));
}

TEST(SystemCommandLine, FirstTokenIsTheProgramsWhateverItSays) {
  EXPECT_EQ(RunChild(L"Taro").arguments, Tokens{});
  EXPECT_EQ(RunChild(L"Taro Jiro").arguments, Tokens{"Jiro"});
}

TEST(RequestedShowState, FollowsTheStartupInformation) {
  const struct {
    const char* behaviour;
    int showWindow;
    StartupShowState state;
  } cases[] = {
      {"no request", -1, StartupShowState::Normal},
      {"maximized", SW_SHOWMAXIMIZED, StartupShowState::Maximized},
      {"minimized without activation", SW_SHOWMINNOACTIVE, StartupShowState::MinimizedNoActivate},
      {"minimized with activation is shown normally", SW_SHOWMINIMIZED, StartupShowState::Normal},
      {"hidden is shown normally", SW_HIDE, StartupShowState::Normal},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunChild(L"print_arguments.exe", c.showWindow).showState, static_cast<int>(c.state)) << c.behaviour;
  }
}

}  // namespace
}  // namespace platform

#pragma once
// What the program learns about itself from the system.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The running executable's full path, as the system reports it, or the one
// given to RunAs.
std::string ExecutablePath();

// For a program that another one replaced itself with (execv) to run as the
// one the user started: from now on ExecutablePath gives executablePath.
void RunAs(std::string executablePath);

// The file name: everything after the last folder separator.
std::string_view FileNameOf(std::string_view path);

// The process's whole command line as the system reports it, program name
// first, as configuration code-page text (from the wide command line on
// Windows; a character the code page cannot hold becomes "?"); nullopt on a
// system where it arrives already split (argv).
std::optional<std::string> SystemCommandLine();

// Splits a whole command line (program name first) into its arguments, the
// program's own token skipped.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The arguments after the program's name, as the splitting rules would give
// them for an already split argv.
std::vector<std::string> CommandLineArguments(int argc, const char* const* argv);

// Where code lies inside the image that holds it: a stable figure that
// identifies a failing step in a report.
std::uint32_t ImageOffset(const void* code);

// Ends the process at once with exitCode: C stdio is flushed, nothing else is
// taken down (no destructors, no exit handlers) and the system frees the rest.
// For a process whose files are all written and closed. A sanitizer build runs
// its leak check first, as a normal exit would.
[[noreturn]] void EndProcess(int exitCode);

enum class StartupShowState { Normal, Maximized, MinimizedNoActivate };

// How the starting program asked the window to be shown (GetStartupInfoA on
// Windows); X11 has no such request, so this is Normal there.
StartupShowState RequestedShowState();

}  // namespace platform

#include "main/window_handover.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/process.h"

namespace entry {

int HandOverToWindow(int argc, char** argv) {
  const std::string executable = platform::ExecutablePath();
  const std::string program(platform::FileNameOf(executable));
  const std::string folder = executable.substr(0, executable.size() - program.size());
  // The name the user started it by stays the window's first argument: Qt
  // names the window's class after it.
  std::vector<char*> arguments{argc > 0 ? argv[0] : const_cast<char*>(program.c_str()), const_cast<char*>(kStartedAs),
                               const_cast<char*>(executable.c_str())};
  for (int index = 1; index < argc; ++index) arguments.push_back(argv[index]);
  arguments.push_back(nullptr);
  // Beside the executable (a portable copy, the build folder), else where an
  // install puts it, seen from the executable's folder.
  std::string failures;
  for (const std::string& place : {folder, folder + FERROWICK_WINDOW_FROM_BINARIES}) {
    const std::string window = place + "ferrowick-config-window";
    ::execv(window.c_str(), arguments.data());
    failures += (failures.empty() ? "" : "; ") + window + ": " + std::strerror(errno);
  }
  std::fprintf(stderr, "%s: the window cannot be shown: %s\n", program.c_str(), failures.c_str());
  return 1;
}

}  // namespace entry

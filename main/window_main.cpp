// The window program's entry, started only by the executable the user starts
// (main/window_handover.h): the Qt front end, run as that executable.

#include <cstdio>
#include <cstring>
#include <vector>

#include "linux/termination_signals.h"
#include "main/window_handover.h"
#include "platform/process.h"
#include "qt/run_editor.h"

int main(int argc, char** argv) {
  // Held back since the executable's start; caught from here on.
  app::BlockTerminationSignals();
  app::TerminationSignals terminationSignals;
  if (argc < 3 || std::strcmp(argv[1], entry::kStartedAs) != 0) {
    std::fprintf(stderr, "%s: start ferrowick-config, which shows this window\n", argc > 0 ? argv[0] : "");
    return 1;
  }
  platform::RunAs(argv[2]);
  // The started executable's command line: its name, then the arguments.
  std::vector<char*> arguments{argv[0]};
  arguments.insert(arguments.end(), argv + 3, argv + argc);
  arguments.push_back(nullptr);
  qt::RunEditor(static_cast<int>(arguments.size()) - 1, arguments.data(), terminationSignals);
}

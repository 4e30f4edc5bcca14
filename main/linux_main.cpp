// The Linux program entry: command-line mode where no display is runs without
// any toolkit (headless/); everything else is the window program's
// (main/window_handover.h, main/window_main.cpp).

#include "headless/run_headless.h"
#include "linux/termination_signals.h"
#include "main/window_handover.h"

int main(int argc, char** argv) {
  // First of all: until the run can end in order, a termination signal waits.
  // It goes on waiting through the hand-over to the window program.
  app::BlockTerminationSignals();
  if (const auto platform = app::HeadlessPlatform(argc)) {
    app::TerminationSignals terminationSignals;
    return app::RunHeadless(argc, argv, *platform);
  }
  return entry::HandOverToWindow(argc, argv);
}

// The Linux program entry: command-line mode where no display is runs without
// any toolkit (headless/); everything else is the Qt front end's, loaded only
// then (main/window_front_end.h).

#include "headless/run_headless.h"
#include "linux/termination_signals.h"
#include "main/window_front_end.h"

int main(int argc, char** argv) {
  // First of all: until the run can end in order, a termination signal waits.
  app::BlockTerminationSignals();
  app::TerminationSignals terminationSignals;
  if (const auto platform = app::HeadlessPlatform(argc)) return app::RunHeadless(argc, argv, *platform);
  return entry::RunWindowFrontEnd(argc, argv, terminationSignals);
}

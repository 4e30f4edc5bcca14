// The Linux program entry: command-line mode where no display is runs without
// any toolkit (app/display_free/); everything else is the Qt front end's
// (app/qt/run_editor.cpp).

#include "app/display_free/run_display_free.h"
#include "app/linux/termination_signals.h"
#include "app/qt/run_editor.h"

int main(int argc, char** argv) {
  // First of all: until the run can end in order, a termination signal waits.
  app::BlockTerminationSignals();
  app::TerminationSignals terminationSignals;
  if (const auto platform = app::DisplayFreePlatform(argc)) return app::RunDisplayFree(argc, argv, *platform);
  return app::RunEditor(argc, argv, terminationSignals);
}

// The one name the Qt front end's module shows the program that loads it
// (main/window_front_end.h): everything else in it stays private, and the
// core it runs on is the loading executable's own.

#include "linux/termination_signals.h"
#include "qt/run_editor.h"

extern "C" __attribute__((visibility("default"))) int FerrowickRunEditor(int argc, char** argv,
                                                                         app::TerminationSignals& terminationSignals) {
  return app::RunEditor(argc, argv, terminationSignals);
}

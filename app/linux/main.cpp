// The editor's entry point; the start-up sequence lives in app/qt/run_editor.cpp.

#include "app/qt/run_editor.h"
#include "app/qt/termination_signals.h"

int main(int argc, char** argv) {
  // First of all: until the run can end in order, a termination signal waits.
  app::BlockTerminationSignals();
  return app::RunEditor(argc, argv);
}

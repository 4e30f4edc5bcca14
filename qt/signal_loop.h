#pragma once
// The termination signals (linux/termination_signals.h) in Qt's loops.

#include "linux/termination_signals.h"

namespace qt {

// Once QApplication exists. From then on a caught signal, one caught before
// included, is taken in the next pass of whichever event loop runs: every
// modal dialog is cancelled, since nobody is left to answer it, and
// termination is requested.
void EndRunOnSignal(app::TerminationSignals& termination);

}  // namespace qt

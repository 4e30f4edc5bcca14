#pragma once
// The program-level error box of the Qt front end: an error that escapes a step
// of start-up or shutdown is shown once, and the program then ends with exit
// code 1 (the sequence itself is startup/startup_sequence.h).

#include <memory>
#include <string>

class QMessageBox;

namespace qt {

// The box itself: no owner, stop icon, one OK button, modal to the program.
std::unique_ptr<QMessageBox> MakeErrorBox(const std::string& text);

// Shows the box and returns when the user has dismissed it. On a platform no
// user can see (offscreen, minimal) the box would wait forever, so there it
// returns at once: standard error has the text already.
void ShowErrorBox(const std::string& text);

}  // namespace qt

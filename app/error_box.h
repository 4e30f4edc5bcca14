#pragma once
// The program-level error box: an error that escapes a step of start-up or
// shutdown is shown once, and the program then ends with exit code 1.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/error_box_text.h"

class QMessageBox;

namespace platform {
class Exception;
}

namespace app {

// Where code lies inside the image that holds it; identifies a failing step.
std::uint32_t ImageOffset(const void* code);

// The box itself: no owner, stop icon, one OK button, modal to the program.
std::unique_ptr<QMessageBox> MakeErrorBox(const std::string& text);

// Writes the text to stderr and shows the box; returns when the user has
// dismissed it. On a platform no user can see (offscreen, minimal) the box
// would wait forever, so there stderr alone carries the text.
void ShowErrorBox(const platform::Exception& error, std::uint32_t position);

// Runs one step of start-up or shutdown; an error escaping it, of any kind, is
// shown by the box, positioned at stepCode. A platform::Exception is named by
// its class name and message, anything else by its C++ type and what().
// Returns false then: the run ends with exit code 1.
bool RunStep(const void* stepCode, const std::function<void()>& step);

}  // namespace app

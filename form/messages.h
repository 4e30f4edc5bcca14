#pragma once
// The texts the form shows or prints in place of a dialog: the exception
// display's, and the lines of a window nobody can see.

#include <exception>
#include <string>
#include <string_view>

namespace form {

// What the exception display shows for the error being handled: its message
// by the display's text rule (design::ExceptionText); an error that is no
// std::exception has none of its own and shows "unknown error.".
std::string ExceptionDisplayText(std::exception_ptr error);

// The lines the form writes to standard error in place of a dialog where
// nobody can see the window, newline included: the message dialog or
// exception display ("title: text"), and the open dialog, which then counts
// as cancelled.
std::string UnattendedMessageLine(std::string_view title, std::string_view text);
std::string UnattendedOpenDialogLine(std::string_view applicationTitle, std::string_view platformName);

}  // namespace form

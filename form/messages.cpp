/*
 * Builds the texts the form shows or prints in place of its dialogs: the exception display's text
 * from a stored error, and the single lines written when no window can be seen.
 */
#include "form/messages.h"

#include "design/text_rules.h"

namespace form {

std::string ExceptionDisplayText(std::exception_ptr error) {
  try {
    // A null pointer rethrows nothing and falls through to the "unknown error" text, just as an
    // error that is no std::exception does.
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& known) {
    return design::ExceptionText(known.what());
  } catch (...) {
  }
  return design::ExceptionText("unknown error");
}

std::string UnattendedMessageLine(std::string_view title, std::string_view text) {
  std::string line(title);
  return line.append(": ").append(text).append("\n");
}

std::string UnattendedOpenDialogLine(std::string_view applicationTitle, std::string_view platformName) {
  std::string line(applicationTitle);
  return line.append(": the open dialog cannot be shown on the ")
      .append(platformName)
      .append(" platform; no file is chosen\n");
}

}  // namespace form

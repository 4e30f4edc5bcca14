/*
 * Turns the process arguments into player names in the configuration code page and hands them to
 * command-line mode, together with the form's remembered configuration file and a save that goes
 * through the form.
 */
#include "app/command_line.h"

#include "platform/codepage.h"
#include "platform/process.h"
#include "ui/main.h"

namespace app {

std::vector<std::string> PlayerNameArguments(int argc, const char* const* argv) {
  auto arguments = platform::CommandLineArguments(argc, argv);
  for (auto& argument : arguments) argument = platform::Utf8ToCodePageLossy(argument);
  return arguments;
}

void ProcessCommandLine(TMainForm& form, const std::vector<std::string>& arguments,
                        const std::function<void()>& requestTermination) {
  // The lambda only forwards to the form's save; which argument is used and when termination is
  // requested are decided inside RunCommandLineMode.
  RunCommandLineMode(
      form.OpenDialog.FileName, arguments,
      [&form](const std::string& fileName, const std::string& name) { form.SaveConfigFile(fileName, name); },
      requestTermination);
}

}  // namespace app

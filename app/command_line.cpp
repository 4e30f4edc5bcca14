#include "app/command_line.h"

#include "platform/codepage.h"
#include "platform/process.h"
#include "ui/application.h"
#include "ui/main.h"

namespace app {

EInvalidPlayerName::EInvalidPlayerName()
    : platform::Exception("EInvalidPlayerName", "プレイヤー名に改行を含めることはできません") {}

std::vector<std::string> PlayerNameArguments(int argc, const char* const* argv) {
  auto arguments = platform::CommandLineArguments(argc, argv);
  for (auto& argument : arguments) argument = platform::Utf8ToCodePageLossy(argument);
  return arguments;
}

void ProcessCommandLine(TMainForm& form, const std::vector<std::string>& arguments) {
  ProcessCommandLine(form, arguments, [] { ui::Application::Instance().Terminate(); });
}

void ProcessCommandLine(TMainForm& form, const std::vector<std::string>& arguments,
                        const std::function<void()>& requestTermination) {
  if (arguments.empty() || form.OpenDialog.FileName.empty()) return;
  const std::string& name = arguments.front();
  // Written as is, a line break would end the entry early and turn the rest of
  // the name into a line (or a section) of its own.
  if (name.find_first_of(std::string_view{"\r\n\0", 3}) != std::string::npos) {
    throw EInvalidPlayerName();
  }
  form.SaveConfigFile(form.OpenDialog.FileName, name);
  requestTermination();
}

}  // namespace app

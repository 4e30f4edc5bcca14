/*
 * Takes the command-line arguments and converts each one from UTF-8 into the configuration code
 * page.
 */
#include "linux/player_name_arguments.h"

#include "platform/codepage.h"
#include "platform/process.h"

namespace app {

std::vector<std::string> PlayerNameArguments(int argc, const char* const* argv) {
  auto arguments = platform::CommandLineArguments(argc, argv);
  // Each argument is replaced in place, so the arguments keep their order and count.
  for (auto& argument : arguments) argument = platform::Utf8ToCodePageLossy(argument);
  return arguments;
}

}  // namespace app

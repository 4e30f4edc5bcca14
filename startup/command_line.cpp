#include "startup/command_line.h"

#include <string_view>

namespace app {

EInvalidPlayerName::EInvalidPlayerName()
    : platform::Exception("EInvalidPlayerName", "プレイヤー名に改行を含めることはできません") {}

void RunCommandLineMode(const std::string& fileName, const std::vector<std::string>& arguments,
                        const std::function<void(const std::string& fileName, const std::string& name)>& nameOnlySave,
                        const std::function<void()>& requestTermination) {
  if (arguments.empty() || fileName.empty()) return;
  const std::string& name = arguments.front();
  // Written as is, a line break would end the entry early and turn the rest of
  // the name into a line (or a section) of its own.
  if (name.find_first_of(std::string_view{"\r\n\0", 3}) != std::string::npos) {
    throw EInvalidPlayerName();
  }
  nameOnlySave(fileName, name);
  requestTermination();
}

}  // namespace app

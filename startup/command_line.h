#pragma once
// Command-line mode, the same for every front end: with an argument and a
// remembered configuration file, the first argument is written as the player's
// name into that file, and the program then ends by itself.

#include <functional>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace app {

// A name that would break the configuration file's line structure.
class EInvalidPlayerName : public platform::Exception {
 public:
  EInvalidPlayerName();
};

// With an argument and a non-empty fileName: nameOnlySave(fileName, first
// argument), then requestTermination(). Otherwise nothing. Throws
// EInvalidPlayerName before writing anything when the name holds CR, LF or
// NUL, and whatever the save throws (then termination is not requested).
void RunCommandLineMode(const std::string& fileName, const std::vector<std::string>& arguments,
                        const std::function<void(const std::string& fileName, const std::string& name)>& nameOnlySave,
                        const std::function<void()>& requestTermination);

}  // namespace app

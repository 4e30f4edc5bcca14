// A child for the command-line tests: prints what the platform layer makes of
// the command line and start-up information it was given, one line each, every
// argument as hexadecimal bytes so that no console conversion can alter them.

#include <cstdio>

#include "platform/process.h"

int main() {
  const auto line = platform::SystemCommandLine();
  if (!line) return 2;
  std::printf("show %d\n", static_cast<int>(platform::RequestedShowState()));
  for (const std::string& argument : platform::SplitCommandLine(*line)) {
    for (unsigned char byte : argument) std::printf("%02X", byte);
    std::printf("\n");
  }
  return 0;
}

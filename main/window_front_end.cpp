#include "main/window_front_end.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "platform/process.h"

namespace entry {
namespace {

constexpr const char* kModuleName = "ferrowick-config-qt.so";

// Beside the executable (a portable copy, the build folder), else where an
// install puts it, relative to the executable's folder.
void* LoadModule(const std::string& folder, std::string& errors) {
  for (const std::string place : {folder, folder + FERROWICK_WINDOW_MODULE_FROM_BINARIES}) {
    const std::string path = place + kModuleName;
    if (void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
    errors += errors.empty() ? "" : "; ";
    errors += ::dlerror();
  }
  return nullptr;
}

}  // namespace

int RunWindowFrontEnd(int argc, char** argv, app::TerminationSignals& terminationSignals) {
  const std::string executable = platform::ExecutablePath();
  const std::string program(platform::FileNameOf(executable));
  const std::string folder = executable.substr(0, executable.size() - program.size());
  std::string errors;
  void* module = LoadModule(folder, errors);
  using Run = int(int, char**, app::TerminationSignals&);
  auto* run = module ? reinterpret_cast<Run*>(::dlsym(module, "FerrowickRunEditor")) : nullptr;
  if (!run) {
    std::fprintf(stderr, "%s: the window cannot be shown: %s\n", program.c_str(),
                 module ? ::dlerror() : errors.c_str());
    return 1;
  }
  // The module stays loaded: Qt's own clean-up runs at exit.
  return run(argc, argv, terminationSignals);
}

}  // namespace entry

// The Windows program entry: the Win32 front end with the command line the
// system gave.

#include <windows.h>

#include "platform/process.h"
#include "win32/run_editor.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const auto commandLine = platform::SystemCommandLine();
  return win32::RunEditor(platform::ExecutablePath(), platform::SplitCommandLine(commandLine.value_or("")));
}

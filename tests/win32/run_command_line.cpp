// Starts a program with an exact command line, byte for byte as a file holds
// it (ANSI code page), and ends with that program's exit code: the end-to-end
// tests use it to hand the editor command lines that no shell would pass
// through unchanged. An optional second argument is the show state asked for
// in the start-up information (a SW_ number), as a shortcut's "Run" choice does.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) return 100;
  std::FILE* file = std::fopen(argv[1], "rb");
  if (!file) return 101;
  std::string line;
  char buffer[4096];
  for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;) line.append(buffer, read);
  std::fclose(file);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (argc == 3) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(std::atoi(argv[2]));
  }
  PROCESS_INFORMATION process{};
  if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return 102;
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 103;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hProcess);
  ::CloseHandle(process.hThread);
  return static_cast<int>(code);
}

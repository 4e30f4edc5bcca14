#pragma once
// Starting programs for end-to-end tests: a clean environment, optionally an
// unprivileged user, output into files, and no child outliving the test.

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct Credentials {
  uid_t uid;
  gid_t gid;
};

// The unprivileged account the read-only cases run as.
inline constexpr Credentials kNobody{65534, 65534};

struct LaunchOptions {
  std::vector<std::string> argv;         // argv[0] is the program's path
  std::vector<std::string> environment;  // the whole environment, "NAME=value"
  std::optional<Credentials> user;       // switch to this user (needs root)
  std::optional<rlim_t> fileSizeLimit;   // RLIMIT_FSIZE in bytes, soft and hard
  std::string workingFolder = "/";
  std::string outputFile = "/dev/null";  // stdout
  std::string errorFile = "/dev/null";   // stderr
};

class ChildProcess {
 public:
  // Starts the program in a process group of its own; it is killed when the
  // test process dies. Throws std::runtime_error when it cannot be started.
  explicit ChildProcess(const LaunchOptions& options);
  // Kills the whole group if it still runs.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  bool Running();

  // The exit code (128 + signal number after a signal), or nullopt when it has
  // not ended within timeout.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);

  void Kill();
  // SIGTERM to the group first, SIGKILL when it has not ended within grace.
  void Stop(std::chrono::milliseconds grace);

 private:
  bool Reap(int options);

  pid_t pid_ = -1;
  std::optional<int> exitCode_;
};

struct CommandResult {
  int exitCode;  // -1 when killed for running too long
  std::string output;
};

// Runs a short tool (xdotool and the like) and collects its stdout.
CommandResult RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace e2e

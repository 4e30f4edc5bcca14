/*
 * Starts programs for the end-to-end tests and follows them until they end. The constructor builds
 * the argv and environment arrays and forks. The child, in ExecChild, moves into its own process
 * group, resets its signals, points its stdio at files and /dev/null, applies the limit and the
 * user, then execs. Reap stores the first status it collects in exitCode_, which Running,
 * WaitForExit, Kill and Stop all check, so the process is waited for only once. RunCommand is a
 * separate one-shot path that captures stdout through a pipe under a deadline.
 */
#include "child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// The pointers point into the strings themselves, so the vector passed in must outlive the result;
// execve needs the final nullptr.
std::vector<char*> CStrings(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const auto& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecChild(const LaunchOptions& options, char* const* argv, char* const* env, int outFd, int errFd) {
  // Giving the child its own group lets kill(-pid) in Kill and Stop reach anything the program
  // starts as well.
  setpgid(0, 0);
  // Started as from a desktop: nothing ignored or blocked that the test
  // runner's own start may have ignored or blocked.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::signal(signal, SIG_DFL);
  // Exit code 126 marks a failure before exec; 127 marks an execve that returned.
  if (dup2(outFd, STDOUT_FILENO) < 0 || dup2(errFd, STDERR_FILENO) < 0) _exit(126);
  const int nullFd = open("/dev/null", O_RDONLY);
  if (nullFd < 0 || dup2(nullFd, STDIN_FILENO) < 0) _exit(126);
  if (options.fileSizeLimit) {
    const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
  }
  if (options.user) {
    if (setgroups(0, nullptr) != 0 || setresgid(options.user->gid, options.user->gid, options.user->gid) != 0 ||
        setresuid(options.user->uid, options.user->uid, options.user->uid) != 0) {
      _exit(126);
    }
  }
  // Set after the user switch, which clears it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // If the parent died before prctl, the child was re-parented to init and the death signal can no
  // longer arrive.
  if (getppid() == 1) _exit(126);
  if (chdir(options.workingFolder.c_str()) != 0) _exit(126);
  execve(argv[0], argv, env);
  _exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const LaunchOptions& options) {
  // O_CLOEXEC keeps these descriptors out of other children; dup2 in the child makes copies
  // without the flag, and those copies survive exec.
  const int outFd = open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int errFd = open(options.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (outFd < 0 || errFd < 0) {
    if (outFd >= 0) close(outFd);
    if (errFd >= 0) close(errFd);
    throw std::runtime_error("cannot open the output files of " + options.argv.at(0));
  }
  // These arrays are built before fork because the child may not allocate memory.
  auto argv = CStrings(options.argv);
  auto env = CStrings(options.environment);
  pid_ = fork();
  if (pid_ == 0) ExecChild(options, argv.data(), env.data(), outFd, errFd);
  close(outFd);
  close(errFd);
  if (pid_ < 0) throw std::runtime_error(std::string("fork failed: ") + std::strerror(errno));
  // Also from the parent, so a signal to the group cannot race the child's setpgid.
  setpgid(pid_, pid_);
}

ChildProcess::~ChildProcess() { Kill(); }

bool ChildProcess::Reap(int options) {
  if (exitCode_) return true;
  int status = 0;
  const pid_t done = waitpid(pid_, &status, options);
  if (done != pid_) return false;
  // For example, SIGKILL (9) gives 137. The value is stored because a second waitpid on a pid that
  // has already been reaped fails.
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}

bool ChildProcess::Running() { return !Reap(WNOHANG); }

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  // Even a zero timeout checks once; after that it polls every 20 ms.
  while (!Reap(WNOHANG)) {
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return exitCode_;
}

void ChildProcess::Kill() {
  if (pid_ <= 0 || exitCode_) return;
  // The second kill reaches the child even if it has left that group; Reap(0) then blocks until
  // the child is collected.
  kill(-pid_, SIGKILL);
  kill(pid_, SIGKILL);
  Reap(0);
}

void ChildProcess::Stop(std::chrono::milliseconds grace) {
  if (pid_ <= 0 || exitCode_) return;
  kill(-pid_, SIGTERM);
  if (!WaitForExit(grace)) Kill();
}

CommandResult RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                         std::chrono::milliseconds timeout) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  auto args = CStrings(argv);
  auto env = CStrings(environment);
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    // dup2 clears O_CLOEXEC only on fd 1, so the pipe reaches the program as stdout while the
    // original descriptors close at exec.
    dup2(pipeFds[1], STDOUT_FILENO);
    const int nullFd = open("/dev/null", O_RDWR);
    dup2(nullFd, STDIN_FILENO);
    dup2(nullFd, STDERR_FILENO);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    execve(args[0], args.data(), env.data());
    _exit(127);
  }
  // The parent must close its write end, or read would never see end of file.
  close(pipeFds[1]);
  if (pid < 0) {
    close(pipeFds[0]);
    throw std::runtime_error("fork failed");
  }
  std::string output;
  const auto deadline = Clock::now() + timeout;
  bool timedOut = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd fd{pipeFds[0], POLLIN, 0};
    // On a timeout or an interruption the loop goes round again and recomputes the time left.
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    // A result of 0 means every writer has closed stdout, which usually happens because the
    // program ended.
    if (n <= 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  if (timedOut) kill(-pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  // A run that timed out reports -1, whatever status the kill produced.
  const int code = timedOut ? -1 : (WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  return {code, output};
}

}  // namespace e2e

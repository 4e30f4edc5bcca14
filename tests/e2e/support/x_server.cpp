/*
 * Runs a private Xvfb as a ChildProcess and drives its windows with external tools. The
 * constructor learns which display Xvfb picked by reading a pipe named through -displayfd. Every
 * later operation runs xdotool, import or the close helper through RunCommand, with DISPLAY set to
 * that display. The destructor asks Xvfb to end with SIGTERM and kills it if it has not ended
 * after five seconds.
 */
#include "x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>
#include <thread>

#ifndef E2E_CLOSE_WINDOW_TOOL
#error "E2E_CLOSE_WINDOW_TOOL must name the WM_DELETE_WINDOW helper"
#endif

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Reads the display number Xvfb writes to fd once it accepts connections.
std::string ReadDisplayNumber(int fd, std::chrono::milliseconds timeout) {
  std::string text;
  const auto deadline = Clock::now() + timeout;
  // Reading stops at the first newline; for example, "1\n" gives "1" and the display ":1".
  while (text.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return {};
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[32];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // End of file means Xvfb has exited, since the parent no longer holds a write end by then.
    if (n <= 0) return {};
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text.substr(0, text.find('\n'));
}

}  // namespace

XServer::XServer(XReset reset) {
  int fds[2];
  // The pipe is created without O_CLOEXEC so that the write end, whose number is passed on the
  // command line, stays open in Xvfb.
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  // The write end must survive exec in Xvfb; the read end must not.
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  LaunchOptions options;
  options.argv = {"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                  "-nolisten",     "tcp"};
  if (reset == XReset::Never) options.argv.push_back("-noreset");
  options.environment = {"PATH=/usr/bin:/bin"};
  try {
    server_ = std::make_unique<ChildProcess>(options);
  } catch (...) {
    close(fds[0]);
    close(fds[1]);
    throw;
  }
  // The parent closes its write end before reading, so end of file reveals an Xvfb that died.
  close(fds[1]);
  const std::string number = ReadDisplayNumber(fds[0], std::chrono::seconds(20));
  close(fds[0]);
  // The number is empty after a timeout or an end of file.
  if (number.empty()) throw std::runtime_error("Xvfb did not start");
  display_ = ":" + number;
}

// Killing Xvfb outright would leave its lock file and socket behind.
XServer::~XServer() { server_->Stop(std::chrono::seconds(5)); }

std::vector<std::string> XServer::ToolEnvironment() const {
  return {"PATH=/usr/bin:/bin", "DISPLAY=" + display_, "LANG=C.UTF-8"};
}

CommandResult XServer::Tool(const std::vector<std::string>& argv) const { return RunCommand(argv, ToolEnvironment()); }

std::vector<WindowId> XServer::VisibleWindows(pid_t pid, const std::string& titlePattern) const {
  const auto result = Tool(
      {"/usr/bin/xdotool", "search", "--all", "--onlyvisible", "--pid", std::to_string(pid), "--name", titlePattern});
  std::vector<WindowId> windows;
  std::istringstream lines(result.output);
  // xdotool prints one decimal id per line, so when nothing matches the list stays empty.
  for (WindowId id; lines >> id;) windows.push_back(id);
  return windows;
}

std::optional<WindowId> XServer::WaitForWindow(pid_t pid, const std::string& titlePattern,
                                               std::chrono::milliseconds timeout) const {
  const auto deadline = Clock::now() + timeout;
  // It searches at least once, even with a zero timeout, and then every 50 ms.
  for (;;) {
    const auto windows = VisibleWindows(pid, titlePattern);
    if (!windows.empty()) return windows.front();
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

WindowGeometry XServer::Geometry(WindowId window) const {
  const auto result = Tool({"/usr/bin/xdotool", "getwindowgeometry", "--shell", std::to_string(window)});
  WindowGeometry geometry;
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = line.substr(0, equals);
    // std::stoi throws on a value that is not a number; any field missing from the output stays 0.
    const int value = std::stoi(line.substr(equals + 1));
    if (name == "X") geometry.x = value;
    if (name == "Y") geometry.y = value;
    if (name == "WIDTH") geometry.width = value;
    if (name == "HEIGHT") geometry.height = value;
  }
  return geometry;
}

void XServer::PressKeys(WindowId window, const std::vector<std::string>& keys) const {
  // --sync waits until the focus has moved, so the keys go to this window; --delay puts 50 ms
  // between keys.
  Tool({"/usr/bin/xdotool", "windowfocus", "--sync", std::to_string(window)});
  std::vector<std::string> argv{"/usr/bin/xdotool", "key", "--delay", "50"};
  argv.insert(argv.end(), keys.begin(), keys.end());
  Tool(argv);
}

void XServer::Move(WindowId window, int x, int y) const {
  Tool({"/usr/bin/xdotool", "windowmove", "--sync", std::to_string(window), std::to_string(x), std::to_string(y)});
}

void XServer::Close(WindowId window) const {
  const auto result = Tool({E2E_CLOSE_WINDOW_TOOL, std::to_string(window)});
  // A tool that timed out also ends up here, since RunCommand reports -1 for it.
  if (result.exitCode != 0) throw std::runtime_error("cannot send WM_DELETE_WINDOW");
}

void XServer::Screenshot(const std::string& file) const { Tool({"/usr/bin/import", "-window", "root", file}); }

}  // namespace e2e

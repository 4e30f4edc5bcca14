// What the program learns about itself on a POSIX system: "/" separates
// folders and the executable's path comes from /proc.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/process.h"
#include "platform/system_calls.h"

namespace platform {
namespace {

TEST(ExecutablePath, NamesTheRunningExecutable) {
  const std::string path = ExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  struct stat named {};
  struct stat running {};
  ASSERT_EQ(::stat(path.c_str(), &named), 0);
  ASSERT_EQ(::stat("/proc/self/exe", &running), 0);
  EXPECT_EQ(named.st_ino, running.st_ino);
  EXPECT_EQ(named.st_dev, running.st_dev);
}

// Without /proc the path comes from the name the program was started by: never
// an empty path, which would name a state file in the working folder.
TEST(ExecutablePath, NamesTheRunningExecutableWithoutProc) {
  struct NoLinks : SystemCalls {
    ssize_t readlink(const char*, char*, std::size_t) override {
      errno = ENOENT;
      return -1;
    }
  } calls;
  ScopedSystemCalls use(calls);
  const std::string path = ExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  struct stat named {};
  struct stat running {};
  ASSERT_EQ(::stat(path.c_str(), &named), 0);
  ASSERT_EQ(::stat("/proc/self/exe", &running), 0);
  EXPECT_EQ(named.st_ino, running.st_ino);
}

TEST(SystemCommandLine, ArrivesSplitAsArgv) { EXPECT_EQ(SystemCommandLine(), std::nullopt); }

// Output still held in a stdio buffer reaches its file; no exit handler runs.
TEST(EndProcessDeathTest, FlushesStdioAndRunsNoExitHandler) {
  EXPECT_EXIT(
      {
        // A stream of its own on the error output, fully buffered.
        static FILE* const held = fdopen(dup(STDERR_FILENO), "w");
        static char buffer[256];
        std::setvbuf(held, buffer, _IOFBF, sizeof buffer);
        std::atexit(+[] { std::fputs(" and an exit handler", held); });
        std::fputs("held back", held);
        EndProcess(7);
      },
      testing::ExitedWithCode(7), "^held back$");
}

}  // namespace
}  // namespace platform

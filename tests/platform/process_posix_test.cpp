// What the program learns about itself on a POSIX system: "/" separates
// folders and the executable's path comes from /proc.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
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

TEST(EditorStateFileName, ReplacesTheLastExtensionOfTheFileName) {
  const struct {
    const char* behaviour;
    std::string path;
    std::string stateFile;
  } cases[] = {
      {"no extension: appended", "/opt/tools/ferrowick-config", "/opt/tools/ferrowick-config.ini"},
      {"dot in a folder is no extension", "/opt/my.tools/ferrowick-config", "/opt/my.tools/ferrowick-config.ini"},
      {"extension replaced", "/opt/tools/cfg.old", "/opt/tools/cfg.ini"},
      {"only the last extension", "/opt/tools/cfg.old.exe", "/opt/tools/cfg.old.ini"},
      {"name ending in a dot", "/opt/tools/cfg.", "/opt/tools/cfg.ini"},
      {"name that is only an extension", "/opt/tools/.cfg", "/opt/tools/.ini"},
      {"bare name", "cfgedit", "cfgedit.ini"},
      {"backslash is an ordinary byte here", "/opt/a.b\\c", "/opt/a.ini"},
      {"UTF-8 name before the dot", "/opt/\xE3\x81\x82.exe", "/opt/\xE3\x81\x82.ini"},
      {"UTF-8 folder before a slash", "/opt/\xE3\x81\x82/cfg", "/opt/\xE3\x81\x82/cfg.ini"},
      {"code-page name with a backslash trail byte", "/opt/\x95\x5C.exe", "/opt/\x95\x5C.ini"},
      {"empty path", "", ".ini"},
  };
  for (const auto& c : cases) EXPECT_EQ(EditorStateFileName(c.path), c.stateFile) << c.behaviour;
}

TEST(ApplicationTitle, FileNameCutAtItsFirstDotWithTheRestLowerCased) {
  const struct {
    const char* behaviour;
    std::string path;
    std::string title;
  } cases[] = {
      {"first letter kept, the rest lowered", "/x/CfgEdit.exe", "Cfgedit"},
      {"lower case stays", "/x/ferrowick-config", "ferrowick-config"},
      {"cut at the first dot", "/x/CFG.old.exe", "Cfg"},
      {"dot in a folder does not cut", "/opt/my.tools/EDIT", "Edit"},
      {"lower-case first letter stays lower", "/x/cFG", "cfg"},
      {"bare name", "CfgEdit.exe", "Cfgedit"},
      {"name that is only an extension", "/x/.hidden", ""},
      {"UTF-8 first character, ASCII after it lowered",
       "/x/\xC3\x84"
       "BC",
       "\xC3\x84"
       "bc"},
      {"digits and signs unchanged", "/x/A-B_9", "A-b_9"},
  };
  for (const auto& c : cases) EXPECT_EQ(ApplicationTitle(c.path), c.title) << c.behaviour;
}

TEST(SystemCommandLine, ArrivesSplitAsArgv) { EXPECT_EQ(SystemCommandLine(), std::nullopt); }

}  // namespace
}  // namespace platform

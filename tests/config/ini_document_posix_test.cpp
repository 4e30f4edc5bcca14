// Opening a document on a file that the system refuses to read, injected
// through the POSIX system-call seam.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "common/temp_dir.h"
#include "config/ini_document.h"
#include "platform/errors.h"
#include "platform/system_calls.h"

namespace {

using config::IniDocument;
using test_support::TempDir;
using test_support::WriteBytes;

// Refuses to open one file for reading, as a file held by another program would be.
class RefusingCalls : public platform::SystemCalls {
 public:
  explicit RefusingCalls(std::string path) : path_(std::move(path)) {}
  int open(const char* path, int flags, mode_t mode) override {
    if (path_ == path) {
      errno = EACCES;
      return -1;
    }
    return SystemCalls::open(path, flags, mode);
  }

 private:
  std::string path_;
};

TEST(OpenTest, UnreadableFileIsTheOpenError) {
  TempDir dir;
  const std::string file = dir / "locked %s.cfg";
  WriteBytes(file, "[s]\r\na=1\r\n");
  RefusingCalls calls(file);
  platform::ScopedSystemCalls installed(calls);
  try {
    IniDocument::Open(file);
    FAIL() << "no error";
  } catch (const platform::EFOpenError& error) {
    EXPECT_EQ(error.message(), "ファイル " + file + " は開けません");
  }
}

}  // namespace

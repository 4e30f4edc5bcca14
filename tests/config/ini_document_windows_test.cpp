// Opening a document on a file that another program holds without letting
// others read it: the real Windows sharing rules.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "common/temp_dir.h"
#include "config/ini_document.h"
#include "platform/errors.h"

namespace {

using config::IniDocument;
using test_support::TempDir;
using test_support::WriteBytes;

TEST(OpenTest, FileLockedByAnotherProgramIsTheOpenError) {
  TempDir dir;
  const std::string file = dir / "locked %s.cfg";
  WriteBytes(file, "[s]\r\na=1\r\n");
  HANDLE lock = ::CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  try {
    IniDocument::Open(file);
    ADD_FAILURE() << "no error";
  } catch (const platform::EFOpenError& error) {
    EXPECT_EQ(error.message(), "ファイル " + file + " は開けません");
  }
  ::CloseHandle(lock);
  EXPECT_EQ(IniDocument::Open(file).ReadString("s", "a", ""), "1");
}

}  // namespace

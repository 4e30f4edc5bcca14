// The file layer on Windows: whole reads with the sharing rules, the safe
// writer (a temporary file beside the target, flushed, then ReplaceFileW or
// MoveFileExW), and the refusals that must leave everything as it was.

#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/temp_dir.h"
#include "common/expect_error.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace platform {
namespace {

using namespace std::string_literals;
using test_support::CreateMessage;
using test_support::OpenMessage;
using test_support::Throws;

// A temporary folder seen both as UTF-8 (what the program passes) and as a
// wide path (what the checks use).
class Folder {
 public:
  std::string operator/(const std::string& name) const { return dir_.path() + "\\" + name; }
  std::wstring Wide(const std::wstring& name) const { return std::filesystem::path(dir_.path()).wstring() + L"\\" + name; }

  // Every name in the folder: shows stray temporary files.
  std::set<std::wstring> Entries() const {
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW(Wide(L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") names.insert(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
  }

 private:
  test_support::TempDir dir_;
};

std::string ReadW(const std::wstring& path) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<unreadable>";
  std::string content;
  char buffer[4096];
  DWORD read = 0;
  while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) content.append(buffer, read);
  ::CloseHandle(file);
  return content;
}

void WriteW(const std::wstring& path, const std::string& bytes) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  ::CloseHandle(file);
  ASSERT_EQ(written, bytes.size());
}

// A handle another program holds on the file for as long as it lives.
class Holder {
 public:
  Holder(const std::wstring& path, DWORD access, DWORD share)
      : handle_(::CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~Holder() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

const std::string kOld = "[a]\r\nk=old\r\n\r\n";
const std::string kNew = "[a]\r\nk=\x82\xA0\0new\r\r\n"s + std::string(70000, 'x');

TEST(ReplaceFileContent, CreatesAndReplacesWithExactBytesLeavingNoOtherFile) {
  Folder folder;
  ReplaceFileContent(folder / "f.cfg", kOld);
  EXPECT_EQ(ReadW(folder.Wide(L"f.cfg")), kOld);
  ReplaceFileContent(folder / "f.cfg", kNew);
  EXPECT_EQ(ReadW(folder.Wide(L"f.cfg")), kNew);
  ReplaceFileContent(folder / "f.cfg", "");
  EXPECT_EQ(ReadW(folder.Wide(L"f.cfg")), "");
  EXPECT_EQ(folder.Entries(), std::set<std::wstring>{L"f.cfg"});
}

// File names are UTF-8 whatever the ANSI code page: a name no single code page
// holds (Japanese, German and a snowman) is read, written and found.
TEST(ReplaceFileContent, NamesOfAnyScript) {
  Folder folder;
  const std::string name = folder / "\u8868\u00FC\u2603.cfg";
  ReplaceFileContent(name, kOld);
  EXPECT_EQ(ReadW(folder.Wide(L"\u8868\u00FC\u2603.cfg")), kOld);
  EXPECT_TRUE(IsExistingFile(name));
  EXPECT_EQ(ReadWholeFile(name), kOld);
  ReplaceFileContent(name, kNew);
  EXPECT_EQ(ReadW(folder.Wide(L"\u8868\u00FC\u2603.cfg")), kNew);
  EXPECT_EQ(folder.Entries(), std::set<std::wstring>{L"\u8868\u00FC\u2603.cfg"});
}

// Messages spell the name as the program keeps it, and bytes that are no
// UTF-8 name no file.
TEST(FileErrors, NameTheFileAsItIsSpelled) {
  Folder folder;
  const std::string name = folder / "\u8868\u30BD.cfg";
  EXPECT_TRUE(Throws<EFOpenError>([&] { ReadWholeFile(name); }, OpenMessage(name)));
  EXPECT_TRUE(Throws<EFCreateError>([&] { ReplaceFileContent(folder / "\u8868\u30BD\\gone.cfg", kNew); },
                                    CreateMessage(folder / "\u8868\u30BD\\gone.cfg")));
  const std::string shiftJis = folder / "\x95\x5C.cfg";
  EXPECT_TRUE(Throws<EFCreateError>([&] { ReplaceFileContent(shiftJis, kNew); }, CreateMessage(shiftJis)));
  EXPECT_FALSE(IsExistingFile(shiftJis));
  EXPECT_EQ(folder.Entries(), std::set<std::wstring>{});
}

TEST(ReplaceFileContent, KeepsTheFilesAttributesAndHardLinks) {
  Folder folder;
  WriteW(folder.Wide(L"hidden.cfg"), kOld);
  ASSERT_TRUE(::SetFileAttributesW(folder.Wide(L"hidden.cfg").c_str(), FILE_ATTRIBUTE_HIDDEN));
  ReplaceFileContent(folder / "hidden.cfg", kNew);
  EXPECT_EQ(ReadW(folder.Wide(L"hidden.cfg")), kNew);
  EXPECT_TRUE(::GetFileAttributesW(folder.Wide(L"hidden.cfg").c_str()) & FILE_ATTRIBUTE_HIDDEN);

  WriteW(folder.Wide(L"linked.cfg"), kOld);
  ASSERT_TRUE(::CreateHardLinkW(folder.Wide(L"other.cfg").c_str(), folder.Wide(L"linked.cfg").c_str(), nullptr));
  ReplaceFileContent(folder / "linked.cfg", kNew);
  EXPECT_EQ(ReadW(folder.Wide(L"linked.cfg")), kNew);
  EXPECT_EQ(ReadW(folder.Wide(L"other.cfg")), kNew) << "the other name of the file sees the new text";
  EXPECT_EQ(folder.Entries(), (std::set<std::wstring>{L"hidden.cfg", L"linked.cfg", L"other.cfg"}));
}

TEST(ReplaceFileContent, RefusedFilesAreTheCreateErrorAndStayAsTheyWere) {
  const struct {
    const char* behaviour;
    DWORD attributes;
    DWORD heldAccess;  // 0: nobody else holds the file
    DWORD heldShare;
  } cases[] = {
      {"read-only file", FILE_ATTRIBUTE_READONLY, 0, 0},
      {"locked by another program", FILE_ATTRIBUTE_NORMAL, GENERIC_READ, 0},
      {"open for writing elsewhere", FILE_ATTRIBUTE_NORMAL, GENERIC_WRITE, FILE_SHARE_READ},
      {"being read by another program", FILE_ATTRIBUTE_NORMAL, GENERIC_READ, FILE_SHARE_READ},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    Folder folder;
    const std::wstring wide = folder.Wide(L"f.cfg");
    WriteW(wide, kOld);
    ASSERT_TRUE(::SetFileAttributesW(wide.c_str(), c.attributes));
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    {
      Holder holder(wide, c.heldAccess, c.heldShare);
      if (c.heldAccess != 0) {
        ASSERT_TRUE(holder.held());
      }
      EXPECT_TRUE(Throws<EFCreateError>([&] { ReplaceFileContent(folder / "f.cfg", kNew); },
                                        CreateMessage(folder / "f.cfg")));
    }
    EXPECT_EQ(::GetFileAttributesW(wide.c_str()), attributes);
    ::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadW(wide), kOld);
    EXPECT_EQ(folder.Entries(), std::set<std::wstring>{L"f.cfg"});
  }
}

TEST(ReplaceFileContent, NamesThatCannotBeWrittenAreTheCreateErrorAndCreateNothing) {
  Folder folder;
  ASSERT_TRUE(::CreateDirectoryW(folder.Wide(L"dir").c_str(), nullptr));
  for (const std::string& name : {folder / "missing\\f.cfg", folder / "dir", ""s, folder / "dir\\"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Throws<EFCreateError>([&] { ReplaceFileContent(name, kNew); }, CreateMessage(name)));
  }
  EXPECT_EQ(folder.Entries(), std::set<std::wstring>{L"dir"});
}

// An in-place write that was killed left the copy of the old text beside the
// file: the next read puts it back through the file's own handle and removes
// the copy. The copy of a save that still runs is its own business.
TEST(ReadWholeFile, PutsBackTheOldTextOfAKilledInPlaceWrite) {
  const struct {
    const char* behaviour;
    std::wstring owner;
    bool restored;
  } cases[] = {
      {"killed save", L"4294967292", true},  // an id no process has
      {"running save", std::to_wstring(::GetCurrentProcessId()), false},
  };
  const std::string torn = "[a]\r\nk = new\r\n\r\nold tail\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    Folder folder;
    WriteW(folder.Wide(L"f.cfg"), torn);
    ASSERT_TRUE(::CreateHardLinkW(folder.Wide(L"other.cfg").c_str(), folder.Wide(L"f.cfg").c_str(), nullptr));
    const std::wstring copy = L".f.cfg." + c.owner + L"-AbCdEfGh1234.old";
    WriteW(folder.Wide(copy), kOld);
    const std::string read = ReadWholeFile(folder / "f.cfg");
    if (c.restored) {
      EXPECT_EQ(read, kOld);
      EXPECT_EQ(ReadW(folder.Wide(L"other.cfg")), kOld) << "put back through the file's own handle";
      EXPECT_EQ(folder.Entries(), (std::set<std::wstring>{L"f.cfg", L"other.cfg"}));
    } else {
      EXPECT_EQ(read, torn);
      EXPECT_EQ(folder.Entries(), (std::set<std::wstring>{L"f.cfg", L"other.cfg", copy}));
    }
  }
}

TEST(ReadWholeFile, ReturnsEveryByteWhileOthersOnlyRead) {
  Folder folder;
  WriteW(folder.Wide(L"f.cfg"), kNew);
  EXPECT_EQ(ReadWholeFile(folder / "f.cfg"), kNew);
  Holder reader(folder.Wide(L"f.cfg"), GENERIC_READ, FILE_SHARE_READ);
  ASSERT_TRUE(reader.held());
  EXPECT_EQ(ReadWholeFile(folder / "f.cfg"), kNew);
}

TEST(ReadWholeFile, UnreadableIsTheOpenError) {
  Folder folder;
  WriteW(folder.Wide(L"written.cfg"), kOld);
  WriteW(folder.Wide(L"locked.cfg"), kOld);
  ASSERT_TRUE(::CreateDirectoryW(folder.Wide(L"dir").c_str(), nullptr));
  Holder writer(folder.Wide(L"written.cfg"), GENERIC_WRITE, FILE_SHARE_READ);
  Holder locker(folder.Wide(L"locked.cfg"), GENERIC_READ, 0);
  ASSERT_TRUE(writer.held() && locker.held());
  for (const std::string& name :
       {folder / "written.cfg", folder / "locked.cfg", folder / "missing.cfg", folder / "dir", ""s}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Throws<EFOpenError>([&] { ReadWholeFile(name); }, OpenMessage(name)));
  }
}

TEST(IsExistingFile, OnlyFilesCount) {
  Folder folder;
  WriteW(folder.Wide(L"f.cfg"), kOld);
  ASSERT_TRUE(::CreateDirectoryW(folder.Wide(L"dir").c_str(), nullptr));
  EXPECT_TRUE(IsExistingFile(folder / "f.cfg"));
  EXPECT_FALSE(IsExistingFile(folder / "dir"));
  EXPECT_FALSE(IsExistingFile(folder / "missing.cfg"));
  EXPECT_FALSE(IsExistingFile(""));
}

}  // namespace
}  // namespace platform

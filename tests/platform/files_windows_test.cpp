// The file layer on Windows: whole reads with the sharing rules, the safe
// writer (a temporary file beside the target, flushed, then ReplaceFileW or
// MoveFileExW), and the refusals that must leave everything as it was.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <thread>

#include "common/temp_dir.h"
#include "common/expect_error.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/save_leftovers.h"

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
  std::wstring Wide(const std::wstring& name) const {
    return std::filesystem::path(dir_.path()).wstring() + L"\\" + name;
  }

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
  HANDLE file =
      ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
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
      EXPECT_TRUE(
          Throws<EFCreateError>([&] { ReplaceFileContent(folder / "f.cfg", kNew); }, CreateMessage(folder / "f.cfg")));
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

const std::string kBefore = "[a]\r\nvolume = 50\r\nspeed = 1\r\n";
const std::string kAfter = "[a]\r\nvolume = 60\r\nspeed = 2\r\n";
// What an in-place write from kBefore to kAfter leaves when it is killed after the first value.
const std::string kTorn = "[a]\r\nvolume = 60\r\nspeed = 1\r\n";

leftovers::FileIdentity IdentityOf(const std::wstring& path) {
  HANDLE file = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  BY_HANDLE_FILE_INFORMATION information{};
  ::GetFileInformationByHandle(file, &information);
  ::CloseHandle(file);
  return {information.dwVolumeSerialNumber,
          (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

// The copy that an in-place write of f.cfg from kBefore to kAfter keeps beside
// it, as that write makes it, under the name it gives.
std::string CopyOf(const std::wstring& fileName, leftovers::FileIdentity file) {
  const std::string name(reinterpret_cast<const char*>(fileName.data()), fileName.size() * sizeof(wchar_t));
  return leftovers::Header({name, file, kBefore, kAfter}) + name + kBefore + kAfter;
}

// An in-place write that was killed left the copy of the old text beside the
// file. The next read puts the old text back, through the file's own handle,
// only over what that write left and only once its writer is gone, which the
// lock the writer holds tells whatever process id the name shows. Anything
// else that carries a copy's name is left alone.
TEST(ReadWholeFile, PutsBackOnlyWhatAKilledInPlaceWriteLeft) {
  const std::wstring living = std::to_wstring(::GetCurrentProcessId());
  const std::wstring dead = L"4294967292";  // an id no process has
  const struct {
    const char* behaviour;
    std::string file;
    std::wstring owner;
    bool writerRuns;
    bool fileReplacedSince;
    bool broken;
    std::string expected;
    bool copyStays;
  } cases[] = {
      {"killed midway", kTorn, dead, false, false, false, kBefore, false},
      {"killed once the new text was whole", kAfter, dead, false, false, false, kAfter, false},
      {"killed midway, then the game changed a value", "[a]\r\nvolume = 60\r\nspeed = 7\r\n", dead, false, false, false,
       "[a]\r\nvolume = 60\r\nspeed = 7\r\n", false},
      {"killed midway, then the file was replaced", kTorn, dead, false, true, false, kTorn, false},
      {"its id now names a running process", kTorn, living, false, false, false, kBefore, false},
      {"writer runs under an id that looks dead", kTorn, dead, true, false, false, kTorn, true},
      {"not a whole copy", kTorn, dead, false, false, true, kTorn, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    Folder folder;
    WriteW(folder.Wide(L"f.cfg"), c.file);
    ASSERT_TRUE(::CreateHardLinkW(folder.Wide(L"other.cfg").c_str(), folder.Wide(L"f.cfg").c_str(), nullptr));
    const std::wstring copy = L".f.cfg." + c.owner + L"-AbCdEfGh1234.old";
    const auto file = c.fileReplacedSince ? leftovers::FileIdentity{1, 2} : IdentityOf(folder.Wide(L"f.cfg"));
    std::string bytes = CopyOf(L"f.cfg", file);
    if (c.broken) bytes.pop_back();
    WriteW(folder.Wide(copy), bytes);
    // A writer's lock, held through a handle that lets the reader open the copy.
    HANDLE writer = INVALID_HANDLE_VALUE;
    if (c.writerRuns) {
      writer =
          ::CreateFileW(folder.Wide(copy).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, 0, nullptr);
      OVERLAPPED everything{};
      ASSERT_TRUE(::LockFileEx(writer, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &everything));
    }

    EXPECT_EQ(ReadWholeFile(folder / "f.cfg"), c.expected);
    EXPECT_EQ(ReadW(folder.Wide(L"other.cfg")), c.expected) << "through the file's own handle";
    if (writer != INVALID_HANDLE_VALUE) ::CloseHandle(writer);
    std::set<std::wstring> entries{L"f.cfg", L"other.cfg"};
    if (c.copyStays) entries.insert(copy);
    EXPECT_EQ(folder.Entries(), entries);
  }
}

// A scanner or an indexer that holds the file for a moment delays the save;
// it does not fail it.
TEST(ReplaceFileContent, WaitsOutAProgramThatHoldsTheFileForAMoment) {
  for (const bool hardLinked : {false, true}) {
    SCOPED_TRACE(hardLinked ? "in place" : "replaced");
    Folder folder;
    WriteW(folder.Wide(L"f.cfg"), kOld);
    if (hardLinked) {
      ASSERT_TRUE(::CreateHardLinkW(folder.Wide(L"other.cfg").c_str(), folder.Wide(L"f.cfg").c_str(), nullptr));
    }
    HANDLE scanner = ::CreateFileW(folder.Wide(L"f.cfg").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(scanner, INVALID_HANDLE_VALUE);
    std::thread release([scanner] {
      ::Sleep(300);
      ::CloseHandle(scanner);
    });
    ReplaceFileContent(folder / "f.cfg", kNew);
    release.join();
    EXPECT_EQ(ReadW(folder.Wide(L"f.cfg")), kNew);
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

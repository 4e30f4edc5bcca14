// Every file call of a save on Windows, failed in turn. A save is recorded
// once through the system-call seam; then, for each recorded call and each
// error, a fresh save fails exactly that call, once or from then on. The
// final rename also meets the failures that rename and replace calls document
// on real systems, with what they leave on disk (the old file gone, or moved
// aside). Whatever fails, the file's name holds the old or the new text whole
// (or, where the system itself took the old file away, the new text stays
// whole beside it), the error names what happened, success is never reported
// for a save that did not happen, no stray file stays behind, a hard-linked
// file keeps its other name and a file its attributes. (This Wine makes no
// symbolic links of its own: tests/win32/save_kill.sh saves through a Unix one.)

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/expect_error.h"
#include "common/temp_dir.h"
#include "config/config_file.h"
#include "config/ini_document.h"
#include "platform/errors.h"
#include "platform/save_leftovers.h"
#include "platform/system_calls.h"

namespace {

using platform::EFCreateError;
using platform::EFOpenError;
using platform::EWriteError;
using platform::ScopedSystemCalls;
using platform::SystemCalls;
using test_support::CreateMessage;
using test_support::kWriteMessage;
using test_support::OpenMessage;

// How a failed call fails: only the call at the chosen position, or that one
// and every later call of the same function.
enum class Mode { Once, FromThenOn };

// Passes every call to the system and writes its name down. One call, picked
// by its position, fails with the chosen error instead.
class RecordingCalls : public SystemCalls {
 public:
  std::vector<std::string> calls;
  std::optional<std::size_t> failAt;
  DWORD error = ERROR_SUCCESS;
  Mode mode = Mode::Once;
  // Set when a failed rename took the old file away, as a replace call that
  // fails half way does.
  bool targetTakenAway = false;

  HANDLE CreateFileW(const wchar_t* path, DWORD access, DWORD share, DWORD disposition, DWORD flags) override {
    const char* kind = disposition == CREATE_NEW       ? "CreateFileW new"
                       : (access & GENERIC_WRITE) != 0 ? "CreateFileW for writing"
                                                       : "CreateFileW for reading";
    return Pass(kind, INVALID_HANDLE_VALUE,
                [&] { return SystemCalls::CreateFileW(path, access, share, disposition, flags); });
  }
  BOOL CloseHandle(HANDLE handle) override {
    // A failed close has released the handle all the same.
    return Pass(
        "CloseHandle", FALSE, [&] { return SystemCalls::CloseHandle(handle); },
        [&] { SystemCalls::CloseHandle(handle); });
  }
  BOOL ReadFile(HANDLE handle, void* buffer, DWORD size, DWORD* read) override {
    return Pass("ReadFile", FALSE, [&] { return SystemCalls::ReadFile(handle, buffer, size, read); });
  }
  BOOL WriteFile(HANDLE handle, const void* buffer, DWORD size, DWORD* written) override {
    return Pass("WriteFile", FALSE, [&] { return SystemCalls::WriteFile(handle, buffer, size, written); });
  }
  BOOL FlushFileBuffers(HANDLE handle) override {
    return Pass("FlushFileBuffers", FALSE, [&] { return SystemCalls::FlushFileBuffers(handle); });
  }
  BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, DWORD method) override {
    return Pass("SetFilePointerEx", FALSE, [&] { return SystemCalls::SetFilePointerEx(handle, distance, method); });
  }
  BOOL SetEndOfFile(HANDLE handle) override {
    return Pass("SetEndOfFile", FALSE, [&] { return SystemCalls::SetEndOfFile(handle); });
  }
  BOOL GetFileSizeEx(HANDLE handle, LARGE_INTEGER* size) override {
    return Pass("GetFileSizeEx", FALSE, [&] { return SystemCalls::GetFileSizeEx(handle, size); });
  }
  DWORD GetFileType(HANDLE handle) override {
    return Pass("GetFileType", static_cast<DWORD>(FILE_TYPE_UNKNOWN), [&] { return SystemCalls::GetFileType(handle); });
  }
  BOOL GetFileInformationByHandle(HANDLE handle, BY_HANDLE_FILE_INFORMATION* information) override {
    return Pass("GetFileInformationByHandle", FALSE,
                [&] { return SystemCalls::GetFileInformationByHandle(handle, information); });
  }
  DWORD GetFinalPathNameByHandleW(HANDLE handle, wchar_t* path, DWORD size, DWORD flags) override {
    return Pass("GetFinalPathNameByHandleW", DWORD{0},
                [&] { return SystemCalls::GetFinalPathNameByHandleW(handle, path, size, flags); });
  }
  BOOL SetFileTime(HANDLE handle, const FILETIME* creation) override {
    return Pass("SetFileTime", FALSE, [&] { return SystemCalls::SetFileTime(handle, creation); });
  }
  BOOL LockFileEx(HANDLE handle, DWORD flags, DWORD lowLength, DWORD highLength, OVERLAPPED* at) override {
    return Pass("LockFileEx", FALSE, [&] { return SystemCalls::LockFileEx(handle, flags, lowLength, highLength, at); });
  }
  DWORD GetFileAttributesW(const wchar_t* path) override {
    return Pass("GetFileAttributesW", INVALID_FILE_ATTRIBUTES, [&] { return SystemCalls::GetFileAttributesW(path); });
  }
  BOOL SetFileAttributesW(const wchar_t* path, DWORD attributes) override {
    return Pass("SetFileAttributesW", FALSE, [&] { return SystemCalls::SetFileAttributesW(path, attributes); });
  }
  BOOL GetFileSecurityW(const wchar_t* path, SECURITY_INFORMATION what, PSECURITY_DESCRIPTOR descriptor, DWORD size,
                        DWORD* needed) override {
    return Pass("GetFileSecurityW", FALSE,
                [&] { return SystemCalls::GetFileSecurityW(path, what, descriptor, size, needed); });
  }
  BOOL SetFileSecurityW(const wchar_t* path, SECURITY_INFORMATION what, PSECURITY_DESCRIPTOR descriptor) override {
    return Pass("SetFileSecurityW", FALSE, [&] { return SystemCalls::SetFileSecurityW(path, what, descriptor); });
  }
  BOOL MoveFileExW(const wchar_t* from, const wchar_t* to, DWORD flags) override {
    return Pass(
        "MoveFileExW", FALSE, [&] { return SystemCalls::MoveFileExW(from, to, flags); },
        [&] { LeaveWhatAFailedReplaceLeaves(to); });
  }
  BOOL DeleteFileW(const wchar_t* path) override {
    return Pass("DeleteFileW", FALSE, [&] { return SystemCalls::DeleteFileW(path); });
  }
  BOOL FindFileNames(const wchar_t* pattern, std::vector<std::wstring>& names) override {
    return Pass("FindFileNames", FALSE, [&] { return SystemCalls::FindFileNames(pattern, names); });
  }
  BOOL IsProcessRunning(DWORD id) override {
    // Failing to tell means running: the file is left alone.
    return Pass("IsProcessRunning", TRUE, [&] { return SystemCalls::IsProcessRunning(id); });
  }
  void Sleep(DWORD) override { calls.emplace_back("Sleep"); }

 private:
  template <typename Result, typename Real>
  Result Pass(const char* name, Result failure, Real real, const std::function<void()>& alsoOnFailure = {}) {
    const std::size_t index = calls.size();
    calls.emplace_back(name);
    if (failAt && (*failAt == index || (mode == Mode::FromThenOn && index > *failAt && calls[*failAt] == name))) {
      if (alsoOnFailure) alsoOnFailure();
      ::SetLastError(error);
      return failure;
    }
    return real();
  }

  // The replace call's documented half-way failures: the old file deleted
  // with the new one still under its temporary name, or the old one renamed
  // to a backup name.
  void LeaveWhatAFailedReplaceLeaves(const wchar_t* to) {
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
      targetTakenAway = SystemCalls::DeleteFileW(to) || targetTakenAway;
    } else if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
      targetTakenAway = SystemCalls::MoveFileExW(to, (std::wstring(to) + L".replaced").c_str(), 0) || targetTakenAway;
    }
  }
};

// Unused by the name-only save, which reads no control.
class NoControls : public config::SettingControls {
 public:
  std::int32_t Value(config::SettingId) const override { return 0; }
  void SetValue(config::SettingId, std::int32_t) override {}
  std::string Text(config::SettingId) const override { return {}; }
  void SetText(config::SettingId, std::string_view) override {}
};

std::wstring Wide(const std::string& path) { return std::filesystem::path(path).wstring(); }

std::optional<std::string> Content(const std::string& path) {
  const HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string content;
  char buffer[4096];
  DWORD read = 0;
  while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) content.append(buffer, read);
  ::CloseHandle(file);
  return content;
}

void Write(const std::string& path, const std::string& bytes) {
  const HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  ::CloseHandle(file);
}

enum class Kind { ConfigFile, HardLinkedConfigFile, NewConfigFile, StateFile };

const char* Describe(Kind kind) {
  switch (kind) {
    case Kind::ConfigFile:
      return "hidden configuration file";
    case Kind::HardLinkedConfigFile:
      return "hard-linked configuration file";
    case Kind::NewConfigFile:
      return "missing configuration file";
    case Kind::StateFile:
      return "editor state file";
  }
  return "";
}

// One file as a save finds it, in a folder of its own. The save names
// "f.cfg", or the link "link.cfg" to it.
struct Scene {
  explicit Scene(Kind kind) : kind(kind) {
    if (kind == Kind::NewConfigFile) return;
    Write(file, kind == Kind::StateFile
                    ? "[MainForm]\r\nLeft=1\r\nTop=2\r\n\r\n[Settings]\r\nFilename=C:\\old.cfg\r\n\r\n"
                    : "[environment]\r\nlights = 1\r\n\r\n[player]\r\nname = old\r\n\r\n");
    if (kind == Kind::ConfigFile) ::SetFileAttributesW(Wide(file).c_str(), FILE_ATTRIBUTE_HIDDEN);
    if (kind == Kind::HardLinkedConfigFile) {
      ::CreateHardLinkW(Wide(folder / "other.cfg").c_str(), Wide(file).c_str(), nullptr);
    }
    old = Content(file);
  }

  void Open() const { config::IniDocument::Open(name); }

  // The save as the program makes it: the name-only save of a configuration
  // file, or the editor state file's open, clear, writes and plain save.
  void Save() const {
    if (kind != Kind::StateFile) {
      return config::SavePlayerName(name, "new");
    }
    auto doc = config::IniDocument::Open(name);
    doc.Clear();
    doc.WriteString("MainForm", "Left", "10");
    doc.WriteString("MainForm", "Top", "20");
    doc.WriteString("Settings", "Filename", "C:\\new.cfg");
    doc.SavePlain();
  }

  std::set<std::string> expectedEntries() const {
    if (kind == Kind::HardLinkedConfigFile) return {"f.cfg", "other.cfg"};
    return {"f.cfg"};
  }

  Kind kind;
  test_support::TempDir folder;
  std::string file = folder / "f.cfg";
  std::string name = file;
  std::optional<std::string> old;
};

std::set<std::string> Entries(const test_support::TempDir& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

struct Recording {
  std::vector<std::string> calls;
  std::size_t readingCalls = 0;  // the first calls: the open of the document
  std::string newText;
};

Recording Record(Kind kind) {
  Recording recording;
  {
    Scene scene(kind);
    RecordingCalls calls;
    ScopedSystemCalls use(calls);
    scene.Open();
    recording.readingCalls = calls.calls.size();
  }
  Scene scene(kind);
  RecordingCalls calls;
  {
    ScopedSystemCalls use(calls);
    scene.Save();
  }
  recording.calls = calls.calls;
  recording.newText = Content(scene.file).value_or("<missing>");
  return recording;
}

bool WritesData(const std::string& call) {
  return call == "WriteFile" || call == "FlushFileBuffers" || call == "SetEndOfFile" || call == "SetFilePointerEx";
}

bool IsDiskFull(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

// Whether the save reported what happened when the call at index failed with
// error and the save did not get round it.
::testing::AssertionResult RightError(const Recording& recording, std::size_t index, DWORD error,
                                      const std::string& name) {
  using test_support::Throws;
  const auto rethrow = [] { throw; };
  if (index < recording.readingCalls) return Throws<EFOpenError>(rethrow, OpenMessage(name));
  if (IsDiskFull(error) || WritesData(recording.calls[index])) return Throws<EWriteError>(rethrow, kWriteMessage);
  return Throws<EFCreateError>(rethrow, CreateMessage(name));
}

std::vector<DWORD> ErrorsFor(const std::string& call) {
  std::vector<DWORD> errors = {ERROR_DISK_FULL, ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION, ERROR_IO_DEVICE};
  if (call == "MoveFileExW") {
    errors.insert(errors.end(), {ERROR_NOT_SAME_DEVICE, ERROR_LOCK_VIOLATION, ERROR_UNABLE_TO_MOVE_REPLACEMENT,
                                 ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, ERROR_UNABLE_TO_REMOVE_REPLACED});
  }
  return errors;
}

TEST(SaveFault, EveryRecordedCallFailedWithEveryError) {
  for (const Kind kind : {Kind::ConfigFile, Kind::HardLinkedConfigFile, Kind::NewConfigFile, Kind::StateFile}) {
    const Recording recording = Record(kind);
    ASSERT_GT(recording.calls.size(), recording.readingCalls) << Describe(kind);
    // The rename over the target, or for the file rewritten in place the naming of the copy of its old text.
    ASSERT_EQ(std::count(recording.calls.begin(), recording.calls.end(), "MoveFileExW"), 1) << Describe(kind);
    for (std::size_t index = 0; index < recording.calls.size(); ++index) {
      if (recording.calls[index] == "Sleep") continue;
      for (const DWORD error : ErrorsFor(recording.calls[index])) {
        for (const Mode mode : {Mode::Once, Mode::FromThenOn}) {
          SCOPED_TRACE(std::string(Describe(kind)) + ", call " + std::to_string(index) + " (" + recording.calls[index] +
                       ") fails with " + std::to_string(error) + (mode == Mode::Once ? " once" : " from then on"));
          Scene scene(kind);
          RecordingCalls calls;
          calls.failAt = index;
          calls.error = error;
          calls.mode = mode;
          bool succeeded = false;
          ::testing::AssertionResult rightError = ::testing::AssertionSuccess();
          {
            ScopedSystemCalls use(calls);
            try {
              scene.Save();
              succeeded = true;
            } catch (...) {
              rightError = RightError(recording, index, error, scene.name);
            }
          }
          const auto content = Content(scene.file);
          std::set<std::string> entries = Entries(scene.folder);
          if (succeeded) {
            EXPECT_EQ(content, recording.newText) << "success reported for a save that did not happen";
          } else {
            EXPECT_TRUE(rightError);
            if (!content && calls.targetTakenAway) {
              // The system took the old file away and refused every rename:
              // the new text stays whole under its temporary name.
              std::size_t holdingNewText = 0;
              for (const auto& entry : entries) {
                if (Content(scene.folder / entry) == recording.newText) ++holdingNewText;
              }
              EXPECT_EQ(holdingNewText, 1u) << "neither the old nor the new text was kept";
              continue;
            }
            EXPECT_EQ(content, scene.old) << "a failed save changed the file";
          }
          if (calls.targetTakenAway && error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) entries.erase("f.cfg.replaced");
          if (kind == Kind::HardLinkedConfigFile) {
            // An in-place write that could neither finish nor be undone, or
            // whose copy cannot be removed once it finished, leaves that copy
            // for the next start to settle: a whole one, of the old text and
            // the new.
            for (auto entry = entries.begin(); entry != entries.end();) {
              if (entry->starts_with(".f.cfg.") && entry->ends_with(".old")) {
                const auto copy = Content(scene.folder / *entry);
                const auto decoded = copy ? platform::leftovers::Decode(*copy) : std::nullopt;
                EXPECT_TRUE(decoded && decoded->before == scene.old && decoded->after == recording.newText) << *entry;
                entry = entries.erase(entry);
              } else {
                ++entry;
              }
            }
          }
          if (scene.old || content) {
            EXPECT_EQ(entries, scene.expectedEntries()) << "a stray file stayed behind";
          } else {
            EXPECT_EQ(entries, std::set<std::string>{});
          }
          if (kind == Kind::ConfigFile) {
            EXPECT_TRUE(::GetFileAttributesW(Wide(scene.file).c_str()) & FILE_ATTRIBUTE_HIDDEN);
          }
          if (kind == Kind::HardLinkedConfigFile) {
            EXPECT_EQ(Content(scene.folder / "other.cfg"), content) << "the other name no longer shares the file";
          }
        }
      }
    }
  }
}

}  // namespace

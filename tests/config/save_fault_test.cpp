// Every file-system call of a save, failed in turn. A save is recorded once
// through the system-call seam; then, for each recorded call and each error
// class, a fresh save fails exactly that call. Whatever fails, the file is the
// old or the new text whole, the error names what happened, success is never
// reported for a save that did not happen, no stray file stays behind, and the
// file keeps its mode, links and attributes. A second pass kills the save at
// each call instead.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/expect_error.h"
#include "common/file_status.h"
#include "common/temp_dir.h"
#include "config/config_file.h"
#include "config/ini_document.h"
#include "platform/errors.h"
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
using test_support::ReadBytes;
using test_support::StatOf;
using test_support::TempDir;
using test_support::WriteBytes;

// Passes every call to the system and writes its name down. One call, picked
// by its position, fails with the chosen errno instead, or ends the process.
class RecordingCalls : public SystemCalls {
 public:
  std::vector<std::string> calls;
  std::optional<std::size_t> failAt;
  int error = 0;
  bool killInstead = false;

  int open(const char* path, int flags, mode_t mode) override {
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    const char* kind = unnamed                           ? "open unnamed"
                       : (flags & O_CREAT)               ? "open new"
                       : (flags & O_DIRECTORY)           ? "open folder"
                       : (flags & O_ACCMODE) == O_RDONLY ? "open for reading"
                                                         : "open for writing";
    return Pass(kind, [&] { return SystemCalls::open(path, flags, mode); });
  }
  int close(int fd) override {
    // A failed close has released the descriptor all the same.
    return Pass(
        "close", [&] { return SystemCalls::close(fd); }, [&] { SystemCalls::close(fd); });
  }
  ssize_t read(int fd, void* buffer, std::size_t size) override {
    return Pass("read", [&] { return SystemCalls::read(fd, buffer, size); });
  }
  ssize_t write(int fd, const void* buffer, std::size_t size) override {
    return Pass("write", [&] { return SystemCalls::write(fd, buffer, size); });
  }
  ssize_t pwrite(int fd, const void* buffer, std::size_t size, off_t offset) override {
    return Pass("pwrite", [&] { return SystemCalls::pwrite(fd, buffer, size, offset); });
  }
  int fstat(int fd, struct stat* status) override {
    return Pass("fstat", [&] { return SystemCalls::fstat(fd, status); });
  }
  int stat(const char* path, struct stat* status) override {
    return Pass("stat", [&] { return SystemCalls::stat(path, status); });
  }
  int lstat(const char* path, struct stat* status) override {
    return Pass("lstat", [&] { return SystemCalls::lstat(path, status); });
  }
  ssize_t readlink(const char* path, char* buffer, std::size_t size) override {
    return Pass("readlink", [&] { return SystemCalls::readlink(path, buffer, size); });
  }
  int fsync(int fd) override {
    return Pass("fsync", [&] { return SystemCalls::fsync(fd); });
  }
  int fchmod(int fd, mode_t mode) override {
    return Pass("fchmod", [&] { return SystemCalls::fchmod(fd, mode); });
  }
  int fchown(int fd, uid_t owner, gid_t group) override {
    return Pass("fchown", [&] { return SystemCalls::fchown(fd, owner, group); });
  }
  int fallocate(int fd, off_t offset, off_t length) override {
    return Pass("fallocate", [&] { return SystemCalls::fallocate(fd, offset, length); });
  }
  int ftruncate(int fd, off_t length) override {
    return Pass("ftruncate", [&] { return SystemCalls::ftruncate(fd, length); });
  }
  int rename(const char* from, const char* to) override {
    return Pass("rename", [&] { return SystemCalls::rename(from, to); });
  }
  int unlink(const char* path) override {
    return Pass("unlink", [&] { return SystemCalls::unlink(path); });
  }
  int mkdir(const char* path, mode_t mode) override {
    return Pass("mkdir", [&] { return SystemCalls::mkdir(path, mode); });
  }
  int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) override {
    return Pass("linkat", [&] { return SystemCalls::linkat(fromFolder, from, toFolder, to, flags); });
  }
  int flock(int fd, int operation) override {
    return Pass("flock", [&] { return SystemCalls::flock(fd, operation); });
  }
  ssize_t flistxattr(int fd, char* names, std::size_t size) override {
    return Pass("flistxattr", [&] { return SystemCalls::flistxattr(fd, names, size); });
  }
  ssize_t fgetxattr(int fd, const char* name, void* value, std::size_t size) override {
    return Pass("fgetxattr", [&] { return SystemCalls::fgetxattr(fd, name, value, size); });
  }
  int fsetxattr(int fd, const char* name, const void* value, std::size_t size, int flags) override {
    return Pass("fsetxattr", [&] { return SystemCalls::fsetxattr(fd, name, value, size, flags); });
  }
  int fremovexattr(int fd, const char* name) override {
    return Pass("fremovexattr", [&] { return SystemCalls::fremovexattr(fd, name); });
  }

 private:
  template <typename Real>
  auto Pass(const char* name, Real real, const std::function<void()>& alsoOnFailure = {}) -> decltype(real()) {
    const std::size_t index = calls.size();
    calls.emplace_back(name);
    if (failAt && *failAt == index) {
      if (killInstead) ::_exit(0);
      if (alsoOnFailure) alsoOnFailure();
      errno = error;
      return -1;
    }
    return real();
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

enum class Kind { ConfigFile, HardLinkedConfigFile, NewConfigFile, StateFile };

const char* Describe(Kind kind) {
  switch (kind) {
    case Kind::ConfigFile:
      return "configuration file";
    case Kind::HardLinkedConfigFile:
      return "hard-linked configuration file";
    case Kind::NewConfigFile:
      return "missing configuration file";
    case Kind::StateFile:
      return "editor state file";
  }
  return "";
}

// One file as a save finds it, in a folder of its own.
struct Scene {
  explicit Scene(Kind kind) : kind(kind) {
    if (kind == Kind::NewConfigFile) return;
    WriteBytes(name, kind == Kind::StateFile
                         ? "[MainForm]\r\nLeft=1\r\nTop=2\r\n\r\n[Settings]\r\nFilename=/old.cfg\r\n\r\n"
                         : "[environment]\r\n; dropped by a save, so the new text is the shorter one\r\n"
                           "lights = 1\r\n\r\n[player]\r\nname = old\r\n\r\n");
    ::chmod(name.c_str(), kind == Kind::StateFile ? 0600 : 0640);
    if (kind == Kind::HardLinkedConfigFile) ::link(name.c_str(), (folder / "other.cfg").c_str());
    // An attribute the user set: kept by a rename only when it is carried over.
    ::setxattr(name.c_str(), "user.origin", "game", 4, 0);
    old = ReadBytes(name);
    before = StatOf(name);
  }

  // Only the open of the document: the calls that read the file.
  void Open() const { config::IniDocument::Open(name); }

  // The save as the program makes it: the name-only save of a configuration
  // file, or the editor state file's open, clear, writes and plain save.
  void Save() const {
    if (kind != Kind::StateFile) return config::SavePlayerName(name, "new");
    auto doc = config::IniDocument::Open(name);
    doc.Clear();
    doc.WriteString("MainForm", "Left", "10");
    doc.WriteString("MainForm", "Top", "20");
    doc.WriteString("Settings", "Filename", "/new.cfg");
    doc.SavePlain();
  }

  std::set<std::string> expectedEntries() const {
    if (kind == Kind::HardLinkedConfigFile) return {"f.cfg", "other.cfg"};
    return {"f.cfg"};
  }

  Kind kind;
  TempDir folder;
  std::string name = folder / "f.cfg";
  std::optional<std::string> old;
  struct stat before {};
};

std::optional<std::string> Content(const std::string& name) {
  if (::access(name.c_str(), F_OK) != 0) return std::nullopt;
  return ReadBytes(name);
}

std::optional<std::string> UserAttribute(const std::string& name) {
  char value[64] = {};
  const ssize_t size = ::getxattr(name.c_str(), "user.origin", value, sizeof value);
  if (size < 0) return std::nullopt;
  return std::string(value, static_cast<std::size_t>(size));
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
  recording.newText = ReadBytes(scene.name);
  return recording;
}

bool WritesData(const std::string& call) {
  return call == "write" || call == "pwrite" || call == "fsync" || call == "fallocate" || call == "ftruncate" ||
         call == "close";
}

// The error a save must report when the call at index fails with error and
// the save does not get round it.
std::function<::testing::AssertionResult(const std::function<void()>&)> ExpectedError(const Recording& recording,
                                                                                      std::size_t index, int error,
                                                                                      const std::string& name) {
  using test_support::Throws;
  if (index < recording.readingCalls) {
    return [name](const std::function<void()>& save) { return Throws<EFOpenError>(save, OpenMessage(name)); };
  }
  if (error == ENOSPC || WritesData(recording.calls[index])) {
    return [](const std::function<void()>& save) { return Throws<EWriteError>(save, kWriteMessage); };
  }
  return [name](const std::function<void()>& save) { return Throws<EFCreateError>(save, CreateMessage(name)); };
}

const Kind kKinds[] = {Kind::ConfigFile, Kind::HardLinkedConfigFile, Kind::NewConfigFile, Kind::StateFile};

TEST(SaveFault, EveryRecordedCallFailedWithEveryErrorClass) {
  for (const Kind kind : kKinds) {
    const Recording recording = Record(kind);
    ASSERT_GT(recording.calls.size(), recording.readingCalls) << Describe(kind);
    for (std::size_t index = 0; index < recording.calls.size(); ++index) {
      for (const int error : {ENOSPC, EIO, EACCES, EINTR, EFBIG}) {
        SCOPED_TRACE(std::string(Describe(kind)) + ", call " + std::to_string(index) + " (" + recording.calls[index] +
                     ") fails with " + std::strerror(error));
        Scene scene(kind);
        RecordingCalls calls;
        calls.failAt = index;
        calls.error = error;
        bool succeeded = false;
        ::testing::AssertionResult rightError = ::testing::AssertionSuccess();
        {
          ScopedSystemCalls use(calls);
          try {
            scene.Save();
            succeeded = true;
          } catch (...) {
            rightError = ExpectedError(recording, index, error, scene.name)([&] { throw; });
          }
        }
        const auto content = Content(scene.name);
        if (succeeded) {
          EXPECT_EQ(content, recording.newText) << "success reported for a save that did not happen";
        } else {
          EXPECT_TRUE(rightError);
          EXPECT_EQ(content, scene.old) << "a failed save changed the file";
        }
        if (scene.old) {
          const struct stat after = StatOf(scene.name);
          EXPECT_EQ(after.st_mode, scene.before.st_mode);
          EXPECT_EQ(after.st_nlink, scene.before.st_nlink);
          EXPECT_EQ(UserAttribute(scene.name), "game");
          if (kind == Kind::HardLinkedConfigFile) {
            EXPECT_EQ(after.st_ino, scene.before.st_ino);
          }
          EXPECT_EQ(scene.folder.entries(), scene.expectedEntries());
        } else {
          EXPECT_EQ(scene.folder.entries(), content ? scene.expectedEntries() : std::set<std::string>{});
        }
      }
    }
  }
}

// Killed at any call, a save leaves the old or the new text whole. The new
// text is written into a file without a name, so nothing stays behind unless
// the kill falls between naming it and the rename. A hard-linked file is
// rewritten in place beside a copy of its old text: the next start, which
// reads the file, puts the old text back from the copy if the kill fell
// during the write.
TEST(SaveFault, KilledAtEveryRecordedCall) {
  for (const Kind kind : kKinds) {
    const bool inPlace = kind == Kind::HardLinkedConfigFile;
    const Recording recording = Record(kind);
    std::optional<std::size_t> named;
    std::optional<std::size_t> renamed;
    for (std::size_t index = 0; index < recording.calls.size(); ++index) {
      if (recording.calls[index] == "linkat" && !named) named = index;
      if (recording.calls[index] == "rename" && !renamed) renamed = index;
    }
    if (inPlace) {
      ASSERT_TRUE(named && !renamed) << Describe(kind) << ": no copy of the old text kept beside the file";
    } else {
      ASSERT_TRUE(named && renamed && *named < *renamed)
          << Describe(kind) << ": no unnamed file named before the rename";
    }
    for (std::size_t index = 0; index <= recording.calls.size(); ++index) {
      SCOPED_TRACE(std::string(Describe(kind)) + ", killed at call " + std::to_string(index));
      Scene scene(kind);
      const pid_t pid = ::fork();
      if (pid == 0) {
        RecordingCalls calls;
        calls.failAt = index;
        calls.killInstead = true;
        ScopedSystemCalls use(calls);
        try {
          scene.Save();
        } catch (...) {
          ::_exit(2);
        }
        ::_exit(0);
      }
      int status = -1;
      ::waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      if (inPlace && scene.old) scene.Open();  // the next start
      const auto content = Content(scene.name);
      EXPECT_TRUE(content == scene.old || content == recording.newText);
      std::set<std::string> entries = scene.folder.entries();
      const bool inWindow = !inPlace && index > *named && index <= *renamed;
      if (inWindow) {
        // At most the named temporary file, holding the new text whole.
        for (const auto& entry : entries) {
          if (entry != "f.cfg") {
            EXPECT_EQ(ReadBytes(scene.folder / entry), recording.newText) << entry;
          }
        }
        EXPECT_LE(entries.size(), 2u);
      } else {
        EXPECT_EQ(entries, content ? scene.expectedEntries() : std::set<std::string>{});
      }
    }
  }
}

}  // namespace

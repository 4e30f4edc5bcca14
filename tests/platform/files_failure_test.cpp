// The file layer when the system refuses a step: failures injected through the
// system-call seam, on real files in a temporary folder.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <set>
#include <string>

#include "common/expect_error.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/system_calls.h"
#include "common/file_status.h"
#include "common/temp_dir.h"

namespace platform {
namespace {

using test_support::CreateMessage;
using test_support::kWriteMessage;
using test_support::OpenMessage;
using test_support::ReadBytes;
using test_support::StatOf;
using test_support::TempDir;
using test_support::Throws;
using test_support::WriteBytes;

// The real calls, with the failures a test switches on. Each error field is
// an errno value; 0 leaves that call alone.
class FaultyCalls : public SystemCalls {
 public:
  int lookUpError = 0;       // stat() and lstat()
  // Counts down: each of the first interruptLookUps stat or lstat calls fails with EINTR, then
  // lookUpError applies, as LookUpFailure does.
  int interruptLookUps = 0;  // stat() and lstat() first fail with EINTR
  int probeError = 0;        // opening an existing file for writing
  int readOpenError = 0;     // opening a file for reading
  int createError = 0;       // creating the temporary file, unnamed or named
  // Checked after createError, so createError wins when both are set.
  int unnamedError = 0;      // creating an unnamed temporary file only
  int linkError = 0;         // naming the unnamed temporary file
  int listAttributesError = 0;
  int getAttributeError = 0;
  int setAttributeError = 0;
  int removeAttributeError = 0;
  int setFlagsError = 0;
  int unlinkError = 0;
  std::string extraAttributeName;          // listed as well as the file's own
  // The first read always goes through, because readCalls_ only starts counting past zero; every
  // later read fails.
  int readError = 0;                       // read() after the first chunk
  std::optional<std::size_t> writeBudget;  // bytes write()/pwrite() take before failing once
  // The errno that write and pwrite report once the budget runs out; ENOSPC unless a test picks
  // another.
  int writeError = ENOSPC;
  bool writeMakesNoProgress = false;  // write() returns 0 instead of an error
  int interruptWritesOnce = 0;        // write() first fails with EINTR
  int fileSyncError = 0;
  int folderSyncError = 0;
  int closeTemporaryError = 0;
  int renameError = 0;
  int fallocateError = 0;
  // With fallocateError set, the file is first extended to offset plus length with ftruncate, then
  // the call fails, leaving a partly grown file behind.
  bool fallocateGrowsBeforeFailing = false;
  int truncateError = 0;
  bool foreignOwner = false;  // the temporary reports another owner, and chown is refused

  // Result of the most recent create or unnamed open, kept so fstat and close can pick the
  // temporary out; it holds -1 after a failed creation.
  int temporaryFd = -1;
  // Only successful creations count, named ones (O_CREAT) here and unnamed ones (O_TMPFILE) in
  // unnamedCreated.
  int temporariesCreated = 0;
  int unnamedCreated = 0;
  // Every name passed to fgetxattr, recorded even when the call then fails.
  std::set<std::string> attributesRead;

  // Sorts each open by its flags: O_CREAT or O_TMPFILE means a temporary file; otherwise an
  // existing file opened for writing (the probe) or for reading.
  int open(const char* path, int flags, mode_t mode) override {
    // On Linux O_TMPFILE includes the O_DIRECTORY bit, so the whole mask must match; testing for
    // any bit would also catch plain folder opens.
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    if ((flags & O_CREAT) || unnamed) {
      if (createError) return Fail(createError);
      if (unnamed && unnamedError) return Fail(unnamedError);
      // The counters see only the real call's result, so a failed creation is not counted.
      temporaryFd = SystemCalls::open(path, flags, mode);
      if (temporaryFd >= 0) ++(unnamed ? unnamedCreated : temporariesCreated);
      return temporaryFd;
    }
    // O_ACCMODE isolates the access mode, so O_WRONLY and O_RDWR both count as writing.
    const bool writing = (flags & O_ACCMODE) != O_RDONLY;
    if (writing && probeError) return Fail(probeError);
    // Folder opens are never failed here, so only file reads are refused while opening a folder
    // still works.
    if (!writing && !(flags & O_DIRECTORY) && readOpenError) return Fail(readOpenError);
    return SystemCalls::open(path, flags, mode);
  }

  // stat and lstat share one failure source, so interruptLookUps counts both kinds of call
  // together.
  int stat(const char* path, struct stat* status) override {
    if (const int error = LookUpFailure()) return Fail(error);
    return SystemCalls::stat(path, status);
  }

  int lstat(const char* path, struct stat* status) override {
    if (const int error = LookUpFailure()) return Fail(error);
    return SystemCalls::lstat(path, status);
  }

  ssize_t read(int fd, void* buffer, std::size_t size) override {
    // The short-circuit means readCalls_ only counts while readError is set.
    if (readError && readCalls_++ > 0) return Fail(readError);
    // Caps each read at 4096 bytes, so callers see short reads and must loop to get the whole
    // file.
    return SystemCalls::read(fd, buffer, size < 4096 ? size : 4096);
  }

  // Order matters: a pending EINTR comes first, then the no-progress mode, then the byte budget.
  ssize_t write(int fd, const void* buffer, std::size_t size) override {
    if (interruptWritesOnce > 0) {
      --interruptWritesOnce;
      return Fail(EINTR);
    }
    // Returns 0 without touching the file: a write that neither fails nor moves forward.
    if (writeMakesNoProgress) return 0;
    const auto allowed = Allow(size);
    if (!allowed) return Fail(writeError);
    return SystemCalls::write(fd, buffer, *allowed);
  }

  // Shares the byte budget with write, but neither the EINTR nor the no-progress mode.
  ssize_t pwrite(int fd, const void* buffer, std::size_t size, off_t offset) override {
    const auto allowed = Allow(size);
    if (!allowed) return Fail(writeError);
    return SystemCalls::pwrite(fd, buffer, *allowed, offset);
  }

  int fstat(int fd, struct stat* status) override {
    const int result = SystemCalls::fstat(fd, status);
    // Raising st_uid only for the temporary makes it look owned by someone other than the caller;
    // together with the refused fchown below, the owner cannot be carried over.
    if (result == 0 && foreignOwner && fd == temporaryFd) status->st_uid += 1;
    return result;
  }

  int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) override {
    if (linkError) return Fail(linkError);
    return SystemCalls::linkat(fromFolder, from, toFolder, to, flags);
  }

  // Follows the kernel's size protocol: size 0 asks for the length needed, and a buffer too small
  // gives ERANGE. The extra name is appended NUL-terminated after the real list; with a 12-byte
  // real list and security.label (14 characters) the total is 12 + 14 + 1 = 27.
  ssize_t flistxattr(int fd, char* names, std::size_t size) override {
    if (listAttributesError) return Fail(listAttributesError);
    const ssize_t own = SystemCalls::flistxattr(fd, names, size);
    if (own < 0 || extraAttributeName.empty()) return own;
    const std::size_t total = static_cast<std::size_t>(own) + extraAttributeName.size() + 1;
    if (size == 0) return static_cast<ssize_t>(total);
    if (size < total) return Fail(ERANGE);
    std::memcpy(names + own, extraAttributeName.c_str(), extraAttributeName.size() + 1);
    return static_cast<ssize_t>(total);
  }

  ssize_t fgetxattr(int fd, const char* name, void* value, std::size_t size) override {
    // Recorded before any failure, so a test can see which names were asked for even when reading
    // them fails.
    attributesRead.insert(name);
    if (getAttributeError) return Fail(getAttributeError);
    return SystemCalls::fgetxattr(fd, name, value, size);
  }

  int fsetxattr(int fd, const char* name, const void* value, std::size_t size, int flags) override {
    if (setAttributeError) return Fail(setAttributeError);
    return SystemCalls::fsetxattr(fd, name, value, size, flags);
  }

  int fremovexattr(int fd, const char* name) override {
    if (removeAttributeError) return Fail(removeAttributeError);
    return SystemCalls::fremovexattr(fd, name);
  }

  int unlink(const char* path) override {
    if (unlinkError) return Fail(unlinkError);
    return SystemCalls::unlink(path);
  }

  int fsetflags(int fd, int flags) override {
    if (setFlagsError) return Fail(setFlagsError);
    return SystemCalls::fsetflags(fd, flags);
  }

  int fchown(int fd, uid_t owner, gid_t group) override {
    if (foreignOwner) return Fail(EPERM);
    return SystemCalls::fchown(fd, owner, group);
  }

  // Tells a folder's flush from a file's by the mode of the same descriptor, so each can fail on
  // its own; the base fstat is called directly, bypassing this class's override.
  int fsync(int fd) override {
    struct stat status {};
    SystemCalls::fstat(fd, &status);
    const int error = S_ISDIR(status.st_mode) ? folderSyncError : fileSyncError;
    if (error) return Fail(error);
    return SystemCalls::fsync(fd);
  }

  int close(int fd) override {
    // The descriptor is really closed before the failure is reported, so the error only changes
    // the result, not the release.
    const int result = SystemCalls::close(fd);
    if (fd == temporaryFd && closeTemporaryError) return Fail(closeTemporaryError);
    return result;
  }

  int rename(const char* from, const char* to) override {
    if (renameError) return Fail(renameError);
    return SystemCalls::rename(from, to);
  }

  int fallocate(int fd, off_t offset, off_t length) override {
    if (!fallocateError) return SystemCalls::fallocate(fd, offset, length);
    // Grows the file first when asked, so the caller faces a file that is longer than before after
    // a failed reservation.
    if (fallocateGrowsBeforeFailing) SystemCalls::ftruncate(fd, offset + length);
    return Fail(fallocateError);
  }

  int ftruncate(int fd, off_t length) override {
    if (truncateError) {
      const int error = truncateError;
      truncateError = 0;  // the restore that follows may truncate
      return Fail(error);
    }
    return SystemCalls::ftruncate(fd, length);
  }

 private:
  // Sets errno and returns -1, the shape of a failing system call, so callers reading errno see
  // the injected error.
  static int Fail(int error) {
    errno = error;
    return -1;
  }

  // Gives EINTR while interruptLookUps lasts, then the lasting lookUpError, where 0 means the call
  // passes through.
  int LookUpFailure() {
    if (interruptLookUps > 0) {
      --interruptLookUps;
      return EINTR;
    }
    return lookUpError;
  }

  // How many of size bytes the next write may take; nullopt when it fails.
  std::optional<std::size_t> Allow(std::size_t size) {
    // No budget set means every byte goes through.
    if (!writeBudget) return size;
    if (*writeBudget == 0) {
      writeBudget.reset();  // fails once: writing the old bytes back works
      return std::nullopt;
    }
    // Example: budget 4096 and a 10000-byte write; 4096 bytes go, the budget drops to 0, and the
    // next call fails once and clears the budget.
    const std::size_t allowed = size < *writeBudget ? size : *writeBudget;
    *writeBudget -= allowed;
    return allowed;
  }

  int readCalls_ = 0;
};

// kOld is short CRLF text and kNew is 10000 bytes, far longer, so a failed save that left any of
// kNew would show in the file.
const std::string kOld = "[player]\r\nname=old\r\n\r\n";
const std::string kNew(10000, 'N');

// A folder holding one file with the old content.
struct Fixture {
  // Declared before name, which is built from it; members initialise in declaration order.
  TempDir folder;
  std::string name = folder / "f.cfg";
  // Inode at setup: a save that keeps it wrote in place, one that changes it renamed a new file
  // over the name.
  ino_t inode;
  // Each fixture owns its own fake, so a failure set for one case never carries to the next.
  FaultyCalls calls;

  explicit Fixture(bool hardLinked = false) {
    WriteBytes(name, kOld);
    // A second hard link to the same inode; the tests expect this case to be written in place
    // rather than replaced by a rename.
    if (hardLinked) ::link(name.c_str(), (folder / "other.cfg").c_str());
    inode = StatOf(name).st_ino;
  }
  // The folder listing expected after any save: no temporary file or copy left behind.
  std::set<std::string> expectedEntries(bool hardLinked = false) const {
    if (hardLinked) return {"f.cfg", "other.cfg"};
    return {"f.cfg"};
  }
};

// Only "no such file" means missing. Anything else that goes wrong while
// looking a name up must not read as "missing": a load would show an empty
// document and the next save would replace the file with it.
TEST(IsExistingFileFailure, OnlyNoSuchFileMeansMissing) {
  TempDir folder;
  // The %s in the name checks that the error message holds the name literally.
  const std::string name = folder / "f%s.cfg";
  WriteBytes(name, kOld);
  for (const int error : {EIO, EACCES, ESTALE, ELOOP, ENAMETOOLONG, EOVERFLOW, ENOMEM}) {
    SCOPED_TRACE(std::strerror(error));
    FaultyCalls calls;
    calls.lookUpError = error;
    // The fake serves the file layer only while use is alive, so each loop pass gets a fresh fake.
    ScopedSystemCalls use(calls);
    EXPECT_TRUE(Throws<EFOpenError>([&] { IsExistingFile(name); }, OpenMessage(name)));
  }
  // ENOTDIR means a component of the path is not a folder, so the file cannot exist either.
  for (const int error : {ENOENT, ENOTDIR}) {
    FaultyCalls calls;
    calls.lookUpError = error;
    ScopedSystemCalls use(calls);
    EXPECT_FALSE(IsExistingFile(name)) << std::strerror(error);
  }
  FaultyCalls calls;
  // Three EINTRs in a row: the lookup is expected to retry until it gets the real answer.
  calls.interruptLookUps = 3;
  ScopedSystemCalls use(calls);
  EXPECT_TRUE(IsExistingFile(name));
}

TEST(ReplaceFileContentFailure, FailedLookUpOfTheTargetChangesNothing) {
  for (const int error : {EIO, EACCES, ESTALE, ELOOP, ENAMETOOLONG}) {
    SCOPED_TRACE(std::strerror(error));
    Fixture f;
    f.calls.lookUpError = error;
    ScopedSystemCalls use(f.calls);
    EXPECT_TRUE(Throws<EFCreateError>([&] { ReplaceFileContent(f.name, kNew); }, CreateMessage(f.name)));
    // No temporary was made: the failed lookup stops the save before anything is created.
    EXPECT_EQ(f.calls.temporariesCreated, 0);
    EXPECT_EQ(ReadBytes(f.name), kOld);
  }
  Fixture f;
  f.calls.interruptLookUps = 2;
  ScopedSystemCalls use(f.calls);
  ReplaceFileContent(f.name, kNew);
  EXPECT_EQ(ReadBytes(f.name), kNew);
}

TEST(ReplaceFileContentFailure, RefusedProbeIsTheCreateErrorBeforeAnythingIsCreated) {
  // Refusals of opening the existing file for writing; the save must fail before any temporary is
  // made.
  for (const int error : {EACCES, EROFS, EPERM, ETXTBSY}) {
    SCOPED_TRACE(std::strerror(error));
    Fixture f;
    f.calls.probeError = error;
    ScopedSystemCalls use(f.calls);
    EXPECT_TRUE(Throws<EFCreateError>([&] { ReplaceFileContent(f.name, kNew); }, CreateMessage(f.name)));
    EXPECT_EQ(f.calls.temporariesCreated, 0);
    EXPECT_EQ(ReadBytes(f.name), kOld);
  }
}

// The three outcomes a refused temporary file can lead to.
enum class Expect { CreateError, WriteError, WrittenInPlace };

TEST(ReplaceFileContentFailure, TemporaryFileRefused) {
  // From the cases: an existing writable file is written in place when the folder refuses new
  // files (EACCES, EPERM); a full disk or quota is the write error; other refusals are the create
  // error.
  const struct {
    const char* behaviour;
    int error;
    bool fileExists;
    Expect expect;
  } cases[] = {
      {"full disk", ENOSPC, true, Expect::WriteError},
      {"quota exceeded", EDQUOT, true, Expect::WriteError},
      {"full disk for a new file", ENOSPC, false, Expect::WriteError},
      {"read-only mount for a new file", EROFS, false, Expect::CreateError},
      {"unwritable folder, no file yet", EACCES, false, Expect::CreateError},
      {"unwritable folder, writable file", EACCES, true, Expect::WrittenInPlace},
      {"folder refuses by policy, writable file", EPERM, true, Expect::WrittenInPlace},
      {"name too long", ENAMETOOLONG, true, Expect::CreateError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    Fixture f;
    // Removing the file tests saving under a new name, where there is no existing file to write in
    // place.
    if (!c.fileExists) ::unlink(f.name.c_str());
    f.calls.createError = c.error;
    ScopedSystemCalls use(f.calls);
    const auto save = [&] { ReplaceFileContent(f.name, kNew); };
    switch (c.expect) {
      case Expect::CreateError:
        EXPECT_TRUE(Throws<EFCreateError>(save, CreateMessage(f.name)));
        break;
      case Expect::WriteError:
        EXPECT_TRUE(Throws<EWriteError>(save, kWriteMessage));
        break;
      case Expect::WrittenInPlace:
        EXPECT_NO_THROW(save());
        // Same inode: the text went into the existing file, not through a rename.
        EXPECT_EQ(StatOf(f.name).st_ino, f.inode);
        break;
    }
    if (c.fileExists) {
      EXPECT_EQ(ReadBytes(f.name), c.expect == Expect::WrittenInPlace ? kNew : kOld);
      EXPECT_EQ(f.folder.entries(), f.expectedEntries());
    } else {
      EXPECT_TRUE(f.folder.entries().empty());
    }
  }
}

TEST(ReplaceFileContentFailure, DiskFullAfterSomeBytesKeepsTheOldFileWhole) {
  for (const bool hardLinked : {false, true}) {
    // Budgets 0, 1, 4096 and 9999: failing at once, after one byte, after one read-sized chunk,
    // and one byte short of the 10000-byte kNew.
    for (const std::size_t budget : {0u, 1u, 4096u, 9999u}) {
      for (const int error : {ENOSPC, EIO, EFBIG}) {
        SCOPED_TRACE((hardLinked ? "in place, " : "beside, ") + std::to_string(budget) + " bytes, " +
                     std::strerror(error));
        Fixture f(hardLinked);
        f.calls.writeBudget = budget;
        f.calls.writeError = error;
        ScopedSystemCalls use(f.calls);
        EXPECT_TRUE(Throws<EWriteError>([&] { ReplaceFileContent(f.name, kNew); }, kWriteMessage));
        EXPECT_EQ(ReadBytes(f.name), kOld);
        EXPECT_EQ(StatOf(f.name).st_ino, f.inode);
        // Besides the old text, no temporary or copy may be left, with or without the second link.
        EXPECT_EQ(f.folder.entries(), f.expectedEntries(hardLinked));
      }
    }
  }
}

TEST(ReplaceFileContentFailure, WriteThatMakesNoProgressIsTheWriteError) {
  Fixture f;
  // Every write returns 0; the save must treat this as failure rather than loop forever.
  f.calls.writeMakesNoProgress = true;
  ScopedSystemCalls use(f.calls);
  EXPECT_TRUE(Throws<EWriteError>([&] { ReplaceFileContent(f.name, kNew); }, kWriteMessage));
  EXPECT_EQ(ReadBytes(f.name), kOld);
  EXPECT_EQ(f.folder.entries(), f.expectedEntries());
}

TEST(ReplaceFileContentFailure, InterruptedWriteIsRetried) {
  Fixture f;
  // Two EINTRs before the first real write; the save is still expected to finish.
  f.calls.interruptWritesOnce = 2;
  ScopedSystemCalls use(f.calls);
  ReplaceFileContent(f.name, kNew);
  EXPECT_EQ(ReadBytes(f.name), kNew);
}

TEST(ReplaceFileContentFailure, FailedFlushOfTheNewFileIsTheWriteError) {
  const struct {
    const char* behaviour;
    // Pointer to the fake's field to set, so one loop covers both flush steps.
    int FaultyCalls::*field;
  } cases[] = {{"fsync", &FaultyCalls::fileSyncError}, {"close", &FaultyCalls::closeTemporaryError}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    Fixture f;
    f.calls.*c.field = EIO;
    ScopedSystemCalls use(f.calls);
    EXPECT_TRUE(Throws<EWriteError>([&] { ReplaceFileContent(f.name, kNew); }, kWriteMessage));
    EXPECT_EQ(ReadBytes(f.name), kOld);
    EXPECT_EQ(StatOf(f.name).st_ino, f.inode);
    EXPECT_EQ(f.folder.entries(), f.expectedEntries());
  }
}

TEST(ReplaceFileContentFailure, RefusedRenameLeavesTheOldFileAndNoTemporary) {
  for (const int error : {EXDEV, EBUSY, EPERM, EACCES, ENOSPC, EDQUOT}) {
    SCOPED_TRACE(std::strerror(error));
    Fixture f;
    f.calls.renameError = error;
    ScopedSystemCalls use(f.calls);
    const auto save = [&] { ReplaceFileContent(f.name, kNew); };
    // Running out of space on the rename is reported as the write error, every other refusal as
    // the create error.
    if (error == ENOSPC || error == EDQUOT) {
      EXPECT_TRUE(Throws<EWriteError>(save, kWriteMessage));
    } else {
      EXPECT_TRUE(Throws<EFCreateError>(save, CreateMessage(f.name)));
    }
    EXPECT_EQ(ReadBytes(f.name), kOld);
    EXPECT_EQ(f.folder.entries(), f.expectedEntries());
  }
}

// The new text is written into a file without a name, which gets one only
// just before the rename; where the file system or kernel has no unnamed
// files, or /proc is missing to name one, a named temporary file does the job.
TEST(ReplaceFileContentFailure, UnnamedTemporaryFileOrTheNamedOne) {
  const struct {
    const char* behaviour;
    int FaultyCalls::*field;
    int error;
    bool unnamedUsed;
  } cases[] = {
      {"unnamed file", nullptr, 0, true},
      {"file system without unnamed files", &FaultyCalls::unnamedError, EOPNOTSUPP, false},
      {"kernel without unnamed files", &FaultyCalls::unnamedError, EISDIR, false},
      {"unnamed files refused", &FaultyCalls::unnamedError, EINVAL, false},
      {"no /proc to name it through", &FaultyCalls::linkError, ENOENT, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    Fixture f;
    // A null field leaves the fake untouched, giving the plain unnamed path.
    if (c.field) f.calls.*c.field = c.error;
    ScopedSystemCalls use(f.calls);
    ReplaceFileContent(f.name, kNew);
    EXPECT_EQ(ReadBytes(f.name), kNew);
    // A different inode: the new file was renamed over the old name.
    EXPECT_NE(StatOf(f.name).st_ino, f.inode);
    // When naming the unnamed file fails with ENOENT it still counts as created, and a named
    // temporary follows, so temporariesCreated is 1 whenever a field is set.
    EXPECT_EQ(f.calls.unnamedCreated, c.unnamedUsed ? 1 : 0);
    EXPECT_EQ(f.calls.temporariesCreated, c.field ? 1 : 0);
    EXPECT_EQ(f.folder.entries(), f.expectedEntries());
  }
}

TEST(ReplaceFileContentFailure, RefusedNamingOfTheUnnamedFileLeavesNothing) {
  for (const int error : {EACCES, EIO, EPERM, EMLINK, ENOSPC}) {
    SCOPED_TRACE(std::strerror(error));
    Fixture f;
    f.calls.linkError = error;
    ScopedSystemCalls use(f.calls);
    const auto save = [&] { ReplaceFileContent(f.name, kNew); };
    // As with the rename, no space is the write error and the other refusals are the create error.
    if (error == ENOSPC) {
      EXPECT_TRUE(Throws<EWriteError>(save, kWriteMessage));
    } else {
      EXPECT_TRUE(Throws<EFCreateError>(save, CreateMessage(f.name)));
    }
    EXPECT_EQ(ReadBytes(f.name), kOld);
    EXPECT_EQ(StatOf(f.name).st_ino, f.inode);
    EXPECT_EQ(f.folder.entries(), f.expectedEntries());
  }
}

// Attributes that cannot be carried to a new file keep the old inode instead.
TEST(ReplaceFileContentFailure, AttributesThatCannotBeCarriedMeanWritingInPlace) {
  const struct {
    const char* behaviour;
    int FaultyCalls::*field;
    int error;
  } cases[] = {
      {"listing fails", &FaultyCalls::listAttributesError, EIO},
      {"reading one fails", &FaultyCalls::getAttributeError, EIO},
      {"reading one is refused", &FaultyCalls::getAttributeError, EACCES},
      {"setting one is refused", &FaultyCalls::setAttributeError, EPERM},
      {"no room for it", &FaultyCalls::setAttributeError, ENOSPC},
      {"too big for the new file", &FaultyCalls::setAttributeError, E2BIG},
      {"an inherited ACL cannot be taken off", &FaultyCalls::removeAttributeError, EIO},
      {"the nodump flag cannot be set", &FaultyCalls::setFlagsError, EPERM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    Fixture f;
    // An attribute the save must keep, whichever path it takes.
    ASSERT_EQ(::setxattr(f.name.c_str(), "user.origin", "kept", 4, 0), 0);
    const int fd = ::open(f.name.c_str(), O_RDONLY);
    const int nodump = FS_NODUMP_FL;
    // Sets the nodump flag where the file system allows it, so the flags case has something to
    // carry; the result says whether it took.
    const bool flagged = ::ioctl(fd, FS_IOC_SETFLAGS, &nodump) == 0;
    ::close(fd);
    // A file system without inode flags has none to carry.
    if (!flagged && c.field == &FaultyCalls::setFlagsError) continue;
    f.calls.*c.field = c.error;
    ScopedSystemCalls use(f.calls);
    ReplaceFileContent(f.name, kNew);
    EXPECT_EQ(ReadBytes(f.name), kNew);
    // Same inode: a failure on any attribute step sends the save to the in-place path.
    EXPECT_EQ(StatOf(f.name).st_ino, f.inode);
    char value[16] = {};
    EXPECT_EQ(::getxattr(f.name.c_str(), "user.origin", value, sizeof value), 4);
    EXPECT_STREQ(value, "kept");
    EXPECT_EQ(f.folder.entries(), f.expectedEntries());
  }
}

TEST(ReplaceFileContentFailure, SecurityLabelsAreNoReasonToWriteInPlace) {
  Fixture f;
  // The extra name is listed among the file's attributes; the test expects it never to be read and
  // the file still renamed.
  f.calls.extraAttributeName = "security.label";
  ScopedSystemCalls use(f.calls);
  ReplaceFileContent(f.name, kNew);
  EXPECT_EQ(ReadBytes(f.name), kNew);
  EXPECT_NE(StatOf(f.name).st_ino, f.inode);
  EXPECT_EQ(f.calls.attributesRead.count("security.label"), 0u);
}

TEST(ReplaceFileContentFailure, FileSystemWithoutAttributesStillRenames) {
  Fixture f;
  // EOPNOTSUPP means there are no attributes to carry, so the rename path is expected, unlike the
  // EIO listing failure above.
  f.calls.listAttributesError = EOPNOTSUPP;
  ScopedSystemCalls use(f.calls);
  ReplaceFileContent(f.name, kNew);
  EXPECT_EQ(ReadBytes(f.name), kNew);
  EXPECT_NE(StatOf(f.name).st_ino, f.inode);
}

TEST(ReplaceFileContentFailure, FailedFolderFlushStillReplacesTheFile) {
  Fixture f;
  // Only the folder's flush fails; the file's own flush succeeds.
  f.calls.folderSyncError = EIO;
  ScopedSystemCalls use(f.calls);
  ReplaceFileContent(f.name, kNew);
  EXPECT_EQ(ReadBytes(f.name), kNew);
  EXPECT_EQ(f.folder.entries(), f.expectedEntries());
}

TEST(ReplaceFileContentFailure, OwnerThatCannotBeKeptMeansWritingInPlace) {
  Fixture f;
  // The temporary looks foreign-owned and chown is refused, so the owner cannot be kept on a new
  // file.
  f.calls.foreignOwner = true;
  ScopedSystemCalls use(f.calls);
  ReplaceFileContent(f.name, kNew);
  EXPECT_EQ(ReadBytes(f.name), kNew);
  EXPECT_EQ(StatOf(f.name).st_ino, f.inode);
  EXPECT_EQ(f.folder.entries(), f.expectedEntries());
}

TEST(ReplaceFileContentFailure, InPlaceReservationRefusedChangesNoByte) {
  for (const bool grows : {false, true}) {
    for (const int error : {ENOSPC, EDQUOT, EFBIG, EIO}) {
      SCOPED_TRACE(std::string(grows ? "after growing, " : "") + std::strerror(error));
      // The hard link makes this an in-place save, where the reservation happens.
      Fixture f(true);
      f.calls.fallocateError = error;
      f.calls.fallocateGrowsBeforeFailing = grows;
      ScopedSystemCalls use(f.calls);
      EXPECT_TRUE(Throws<EWriteError>([&] { ReplaceFileContent(f.name, kNew); }, kWriteMessage));
      // Even when the failed reservation grew the file, the old bytes must come back whole.
      EXPECT_EQ(ReadBytes(f.name), kOld);
    }
  }
}

TEST(ReplaceFileContentFailure, InPlaceWithoutReservationSupportStillWrites) {
  Fixture f(true);
  f.calls.fallocateError = EOPNOTSUPP;
  ScopedSystemCalls use(f.calls);
  ReplaceFileContent(f.name, kNew);
  // other.cfg shares the inode, so reading it shows what the in-place write left.
  EXPECT_EQ(ReadBytes(f.folder / "other.cfg"), kNew);
}

TEST(ReplaceFileContentFailure, InPlaceLateFailureWritesTheOldBytesBack) {
  const struct {
    const char* behaviour;
    int FaultyCalls::*field;
  } cases[] = {{"truncate", &FaultyCalls::truncateError}, {"fsync", &FaultyCalls::fileSyncError}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    Fixture f(true);
    f.calls.*c.field = EIO;
    ScopedSystemCalls use(f.calls);
    // Shorter than the old text: only the truncation would remove the old tail.
    EXPECT_TRUE(Throws<EWriteError>([&] { ReplaceFileContent(f.name, "ab"); }, kWriteMessage));
    // Unlike truncateError, fileSyncError is not one-shot, so it is switched off by hand.
    f.calls.fileSyncError = 0;
    EXPECT_EQ(ReadBytes(f.name), kOld);
  }
}

// The copy of the old text kept during an in-place write goes once the new
// text is written. One that cannot go then stays harmless: the save holds,
// and the next read finds the new text whole and removes the copy.
TEST(ReplaceFileContentFailure, InPlaceCopyThatCannotBeRemovedNeverUndoesTheSave) {
  Fixture f(true);
  f.calls.unlinkError = EIO;
  {
    ScopedSystemCalls use(f.calls);
    ReplaceFileContent(f.name, kNew);
  }
  EXPECT_EQ(ReadBytes(f.name), kNew);
  // Three entries: the two links and the copy that could not be removed.
  EXPECT_EQ(f.folder.entries().size(), 3u) << "the copy stayed";
  // Reading through the file layer finds the new text whole and removes the copy, so the listing
  // then has just the two links.
  EXPECT_EQ(ReadWholeFile(f.name), kNew);
  EXPECT_EQ(f.folder.entries(), f.expectedEntries(true));
}

// Where the folder takes new files, an in-place write never goes ahead
// without its copy: a copy that cannot be made or named fails the save with
// the file untouched. Only a folder that takes no new file is written
// without one.
TEST(ReplaceFileContentFailure, InPlaceWriteWithoutItsCopyFailsOrGoesAheadOnlyInAClosedFolder) {
  const struct {
    const char* behaviour;
    int FaultyCalls::*field;
    int error;
    bool written;
  } cases[] = {
      {"copy cannot be named", &FaultyCalls::linkError, EIO, false},
      {"copy cannot be named, then not renamed", &FaultyCalls::renameError, EIO, false},
      {"folder takes no new file", &FaultyCalls::createError, EACCES, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    // Hard-linked, so each case is an in-place save needing its copy.
    Fixture f(true);
    f.calls.*c.field = c.error;
    if (c.field == &FaultyCalls::renameError) f.calls.linkError = ENOENT;  // no /proc: a named copy instead
    {
      ScopedSystemCalls use(f.calls);
      if (c.written) {
        ReplaceFileContent(f.name, kNew);
      } else {
        EXPECT_TRUE(Throws<EFCreateError>([&] { ReplaceFileContent(f.name, kNew); }, CreateMessage(f.name)));
      }
    }
    // other.cfg shares the inode, so it shows whether the in-place write happened.
    EXPECT_EQ(ReadBytes(f.folder / "other.cfg"), c.written ? kNew : kOld);
    EXPECT_EQ(f.folder.entries(), f.expectedEntries(true));
  }
}

TEST(ReadWholeFileFailure, AnyFailureIsTheOpenError) {
  const struct {
    const char* behaviour;
    int FaultyCalls::*field;
  } cases[] = {{"open refused", &FaultyCalls::readOpenError}, {"read fails midway", &FaultyCalls::readError}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    TempDir folder;
    // 20000 bytes take several 4096-byte reads, so the failing second read lands midway; the %s
    // checks the name stays literal in the message.
    const std::string name = folder / "big%s.cfg";
    WriteBytes(name, std::string(20000, 'r'));
    FaultyCalls calls;
    calls.*c.field = EIO;
    ScopedSystemCalls use(calls);
    EXPECT_TRUE(Throws<EFOpenError>([&] { ReadWholeFile(name); }, OpenMessage(name)));
  }
}

// Reads come back short (4 KB at most), and the file grows after its size was
// looked at: every byte is still read, in order.
TEST(ReadWholeFileFailure, ShortReadsAndAFileThatGrowsWhileReadGiveTheWholeText) {
  // Appends added to the file on the first read call, after the reader has opened the file, then
  // reads as FaultyCalls does.
  class GrowingFile : public FaultyCalls {
   public:
    std::string path;
    std::string added;
    ssize_t read(int fd, void* buffer, std::size_t size) override {
      if (!added.empty()) {
        // A separate descriptor opened with the real call in append mode, so the append bypasses
        // the fake's open and write.
        const int appender = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        EXPECT_EQ(::write(appender, added.data(), added.size()), static_cast<ssize_t>(added.size()));
        ::close(appender);
        added.clear();
      }
      return FaultyCalls::read(fd, buffer, size);
    }
  };
  TempDir folder;
  std::string text;
  // Builds CRLF key=value lines until the text reaches at least 30000 bytes, several 4096-byte
  // reads.
  for (int line = 0; text.size() < 30000; ++line)
    text += "key" + std::to_string(line) + "=" + std::to_string(line) + "\r\n";
  const std::string name = folder / "growing.cfg";
  WriteBytes(name, text);
  GrowingFile calls;
  calls.path = name;
  calls.added = std::string(70000, 'g');
  ScopedSystemCalls use(calls);
  // The whole original text followed by all 70000 appended bytes, in order, proves the reader did
  // not stop at the size it saw first.
  EXPECT_EQ(ReadWholeFile(name), text + std::string(70000, 'g'));
}

}  // namespace
}  // namespace platform

#include "platform/files.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/large_buffers.h"
#include "platform/process.h"
#include "platform/system_calls.h"

namespace platform {
namespace {

// The kernel's own limit on links followed for one path.
constexpr int kMaxLinkDepth = 40;
// Keeps a temporary name within NAME_MAX however long the target's name is.
constexpr std::size_t kMaxNameStemInTemporary = 200;
constexpr std::size_t kRandomSuffixLength = 12;
// Ends the name of the copy of the old text kept beside a file that is being
// rewritten in place.
constexpr std::string_view kRecoverySuffix = ".old";
// The inode flags a user may set on a file (chattr) that a new file would not
// have by itself; the immutable and append-only flags refuse the save earlier.
constexpr int kCarriedFlags =
    FS_NODUMP_FL | FS_NOATIME_FL | FS_SYNC_FL | FS_COMPR_FL | FS_NOCOMP_FL | FS_NOCOW_FL;
// How long an in-place save waits for another program's lock on the file
// before it counts the file as held: long enough for any save of ours.
constexpr int kLockWaitSteps = 1000;
constexpr long kLockWaitStepNanoseconds = 10'000'000;

template <typename Call>
auto Retrying(Call call) {
  for (;;) {
    const auto result = call();
    if (!(result < 0 && errno == EINTR)) return result;
  }
}

int OpenRetrying(const std::string& path, int flags, mode_t mode = 0) {
  return Retrying([&] { return System().open(path.c_str(), flags, mode); });
}

// Owns a descriptor: closes it on every way out of a scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) System().close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void reset(int fd) {
    if (fd_ >= 0) System().close(fd_);
    fd_ = fd;
  }
  // Closes now and reports the result: a late write error can surface here.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return System().close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = System().write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool WriteAllAt(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    const ssize_t written = System().pwrite(fd, bytes.data(), bytes.size(), offset);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
    offset += written;
  }
  return true;
}

// Reads from the descriptor's current offset to the end.
bool ReadAll(int fd, std::string& content) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = System().read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    content.append(buffer, static_cast<std::size_t>(got));
  }
}

bool IsDiskFull(int error) { return error == ENOSPC || error == EDQUOT; }

// What a refused step means to the caller: a full disk is always the write error.
[[noreturn]] void ThrowRefused(const std::string& name, int error) {
  if (IsDiskFull(error)) throw EWriteError();
  throw EFCreateError(name);
}

// "dir/sub/" for "dir/sub/file", "" for a bare name.
std::string FolderPrefix(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The folder holding path, in a form open() takes.
std::string FolderOf(const std::string& path) {
  const std::string prefix = FolderPrefix(path);
  return prefix.empty() ? std::string(".") : prefix;
}

struct Target {
  std::string path;
  bool exists = false;
  struct stat status {};
};

// Follows symbolic links to the file that is really written: the link itself
// stays a link. A dangling link yields its missing target. A cycle, an
// unreadable link or a failed look-up yields the errno that refuses the save.
std::optional<Target> ResolveTarget(const std::string& name, int& error) {
  Target target{name};
  for (int depth = 0; depth <= kMaxLinkDepth; ++depth) {
    if (Retrying([&] { return System().lstat(target.path.c_str(), &target.status); }) != 0) {
      // Only "no such file" means missing; any other failure refuses the save.
      if (errno != ENOENT && errno != ENOTDIR) {
        error = errno;
        return std::nullopt;
      }
      target.exists = false;
      return target;
    }
    if (!S_ISLNK(target.status.st_mode)) {
      target.exists = true;
      return target;
    }
    const auto link = ReadSymbolicLink(target.path);
    if (!link || link->empty()) {
      error = link ? ENOENT : errno;
      return std::nullopt;
    }
    target.path = (*link)[0] == '/' ? *link : FolderPrefix(target.path) + *link;
  }
  error = ELOOP;
  return std::nullopt;
}

// Opens the existing file for writing without truncating it and closes it at
// once: mode bits, ACLs, the immutable flag and read-only mounts all answer here.
// 0, or the errno of the refusal.
int ProbeWriting(const std::string& path) {
  const int fd = OpenRetrying(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  System().close(fd);
  return 0;
}

std::string RandomSuffix() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937_64 generator{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
  std::string suffix(kRandomSuffixLength, '\0');
  for (char& c : suffix) c = kAlphabet[pick(generator)];
  return suffix;
}

// Temporary files of a target are named ".<name>.<process id>-<random>" in its
// folder: the id tells a leftover of a save that was killed from a save that
// is running now.
std::string TemporaryNamePrefix(const std::string& target) {
  return "." + std::string(FileNameOf(target).substr(0, kMaxNameStemInTemporary)) + ".";
}

// The owning process of a temporary file of ours, named as above; nullopt for
// any other name.
std::optional<pid_t> OwnerOfTemporary(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return std::nullopt;
  name.remove_prefix(prefix.size());
  const auto dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 9 || name.size() != dash + 1 + kRandomSuffixLength) {
    return std::nullopt;
  }
  pid_t id = 0;
  for (const char c : name.substr(0, dash)) {
    if (c < '0' || c > '9') return std::nullopt;
    id = id * 10 + (c - '0');
  }
  for (const char c : name.substr(dash + 1)) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
  }
  return id;
}

// A file that a save of the target left in its folder: a temporary file, or
// the copy of the old text kept during an in-place write.
struct Leftover {
  std::string path;
  bool recoveryCopy;
};

// The leftovers of saves of target whose process no longer runs: a save of
// ours that was killed. Nothing when the folder cannot be read.
std::vector<Leftover> LeftoversOfKilledSaves(const std::string& target) {
  const std::string prefix = TemporaryNamePrefix(target);
  std::vector<std::string> names;
  std::vector<Leftover> leftovers;
  if (System().readfolder(FolderOf(target).c_str(), names) != 0) return leftovers;
  for (const std::string& name : names) {
    std::string_view stem = name;
    const bool recoveryCopy = stem.ends_with(kRecoverySuffix);
    if (recoveryCopy) stem.remove_suffix(kRecoverySuffix.size());
    const auto owner = OwnerOfTemporary(stem, prefix);
    if (!owner || *owner == ::getpid()) continue;
    if (System().kill(*owner, 0) == 0 || errno != ESRCH) continue;
    leftovers.push_back({FolderPrefix(target) + name, recoveryCopy});
  }
  return leftovers;
}

// Removes the temporary files that killed saves of the same target left
// behind (killed between naming their temporary file and the rename, or on
// file systems without unnamed files while they wrote it). A copy of an old
// text stays for the recovery. Best effort: the save is done.
void RemoveStrayTemporaries(const std::string& target) {
  for (const Leftover& leftover : LeftoversOfKilledSaves(target)) {
    if (!leftover.recoveryCopy) System().unlink(leftover.path.c_str());
  }
}

// The file system has no unnamed files (or the kernel predates them).
bool IsUnnamedFileUnsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// A new file beside the target. Where the file system allows, it starts
// without a name and gets one only just before the rename, so a save killed
// while writing leaves nothing behind; otherwise it is created under a random
// name nobody else uses. Either way it is gone again unless it was renamed
// over the target.
class TemporaryFile {
 public:
  // Leaves valid() false, with the reason in error(), when no file could be created.
  TemporaryFile(const std::string& target, mode_t mode, bool tryUnnamed) : target_(target), fd_(-1) {
    if (tryUnnamed) {
      const int fd = OpenRetrying(FolderOf(target), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
      error_ = fd < 0 ? errno : 0;
      if (fd >= 0 || !IsUnnamedFileUnsupported(error_)) {
        fd_.reset(fd);
        unnamed_ = fd >= 0;
        return;
      }
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = NewName();
      const int fd = OpenRetrying(path_, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      error_ = fd < 0 ? errno : 0;
      if (fd >= 0 || error_ != EEXIST) {
        fd_.reset(fd);
        named_ = fd >= 0;
        return;
      }
    }
  }
  ~TemporaryFile() { discard(); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool valid() const { return fd_.valid(); }
  int error() const { return error_; }
  int fd() const { return fd_.get(); }
  const std::string& path() const { return path_; }

  // Gives an unnamed file its random name beside the target; 0, or the errno
  // of the refusal. ENOENT here means /proc is not there to name it through.
  int giveName() {
    if (!unnamed_) return 0;
    const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = NewName();
      if (Retrying([&] {
            return System().linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path_.c_str(), AT_SYMLINK_FOLLOW);
          }) == 0) {
        unnamed_ = false;
        named_ = true;
        return 0;
      }
      if (errno != EEXIST) return errno;
    }
    return EEXIST;
  }
  // Names the file as the copy of an old text beside the target, in one step
  // from no name or its temporary one, so that the name only ever holds the
  // whole copy; 0, or the errno of the refusal.
  int giveRecoveryName() {
    const std::string name = NewName() + std::string(kRecoverySuffix);
    if (unnamed_) {
      const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
      if (Retrying([&] {
            return System().linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
          }) != 0) {
        return errno;
      }
      unnamed_ = false;
    } else if (System().rename(path_.c_str(), name.c_str()) != 0) {
      return errno;
    }
    path_ = name;
    named_ = true;
    return 0;
  }
  bool close() { return fd_.close(); }
  // It took the target's name, or it must stay: either way it is not ours to remove.
  void renamed() { named_ = false; }
  // True when no named file is left (errno set otherwise).
  bool discard() {
    if (fd_.valid()) fd_.close();
    // A file left here would be taken for a leftover; a second try gets round a passing failure.
    const bool gone = !named_ || System().unlink(path_.c_str()) == 0 || errno == ENOENT ||
                      System().unlink(path_.c_str()) == 0 || errno == ENOENT;
    named_ = false;
    return gone;
  }

 private:
  std::string NewName() const {
    return FolderPrefix(target_) + TemporaryNamePrefix(target_) + std::to_string(::getpid()) + "-" + RandomSuffix();
  }

  std::string target_;
  std::string path_;
  Descriptor fd_;
  int error_ = 0;
  bool unnamed_ = false;
  bool named_ = false;
};

// Gives the new file the old one's owner, group and mode. False when the owner
// or group cannot be kept (a file of another user, when not running as root).
bool TakeOverOwnerAndMode(int fd, const struct stat& old) {
  struct stat own {};
  if (System().fstat(fd, &own) != 0) return false;
  if ((own.st_uid != old.st_uid || own.st_gid != old.st_gid) &&
      System().fchown(fd, old.st_uid, old.st_gid) != 0) {
    return false;
  }
  return System().fchmod(fd, old.st_mode & 07777) == 0;
}

constexpr const char* kAccessList = "system.posix_acl_access";

// One attribute list or value, sized by asking first; nullopt with errno set.
template <typename Get>
std::optional<std::string> ReadAttributeBytes(Get get) {
  for (;;) {
    const ssize_t size = Retrying([&] { return get(nullptr, 0); });
    if (size < 0) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (size == 0) return bytes;
    const ssize_t got = Retrying([&] { return get(bytes.data(), bytes.size()); });
    if (got >= 0) {
      bytes.resize(static_cast<std::size_t>(got));
      return bytes;
    }
    if (errno != ERANGE) return std::nullopt;  // grew meanwhile: ask again
  }
}

// Copies the old file's extended attributes onto the new one: its POSIX ACL
// (system.posix_acl_access, which also holds the group bits as its mask), the
// user.* attributes and whatever else the file system shows us. Security
// labels are the system's to set on a new file. False when any attribute
// cannot be carried, so the caller writes in place instead.
bool CarryAttributes(const std::string& path, int to) {
  Descriptor from(OpenRetrying(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!from.valid()) return false;
  const auto names =
      ReadAttributeBytes([&](char* data, std::size_t size) { return System().flistxattr(from.get(), data, size); });
  if (!names) return errno == EOPNOTSUPP;  // no attributes on this file system at all
  bool hadAccessList = false;
  for (std::size_t at = 0; at < names->size();) {
    const std::string name = names->c_str() + at;
    at += name.size() + 1;
    if (name.empty() || name.starts_with("security.")) continue;
    if (name == kAccessList) hadAccessList = true;
    const auto value = ReadAttributeBytes([&](char* data, std::size_t size) {
      return System().fgetxattr(from.get(), name.c_str(), data, size);
    });
    if (!value) {
      if (errno == ENODATA) continue;  // removed since the list was taken
      return false;
    }
    if (Retrying([&] { return System().fsetxattr(to, name.c_str(), value->data(), value->size(), 0); }) != 0) {
      return false;
    }
  }
  // The folder's default ACL is for new files: one the old file did not have
  // must not come with the new one.
  if (!hadAccessList && Retrying([&] { return System().fremovexattr(to, kAccessList); }) != 0) {
    return errno == ENODATA || errno == EOPNOTSUPP;
  }
  return true;
}

// Gives the new file the user-settable inode flags of the old one (chattr's
// nodump, noatime, ...). False when they cannot be carried: the caller
// writes in place instead. Set before any byte is written, as some flags
// require.
bool CarryFlags(const std::string& path, int to) {
  Descriptor from(OpenRetrying(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!from.valid()) return false;
  int old = 0;
  if (System().fgetflags(from.get(), &old) != 0) {
    // No inode flags on this file system.
    return errno == ENOTTY || errno == EOPNOTSUPP || errno == EINVAL || errno == ENOSYS;
  }
  if ((old & kCarriedFlags) == 0) return true;
  int own = 0;
  if (System().fgetflags(to, &own) != 0) return false;
  const int wanted = (own & ~kCarriedFlags) | (old & kCarriedFlags);
  return wanted == own || System().fsetflags(to, wanted) == 0;
}

// Makes the rename itself durable; the file is already replaced, so a failure
// here changes nothing the user could act on.
void SyncFolderBestEffort(const std::string& target) {
  const std::string folder = FolderPrefix(target) + ".";
  Descriptor fd(OpenRetrying(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) System().fsync(fd.get());
}

// Takes an advisory lock on the file: exclusive for an in-place save, so that
// such saves into one file follow one another; shared for a read, so that a
// read never sees an in-place save half done. A file system without locks
// is used unlocked. 0, or the errno that refuses the lock: a lock that another
// program holds for long counts as the file being held open by it.
int Lock(int fd, int operation) {
  for (int step = 0;; ++step) {
    if (Retrying([&] { return System().flock(fd, operation | LOCK_NB); }) == 0) return 0;
    const int error = errno;
    if (error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS) return 0;
    if (error != EWOULDBLOCK || step == kLockWaitSteps) return error;
    const timespec pause{0, kLockWaitStepNanoseconds};
    ::nanosleep(&pause, nullptr);
  }
}

// Puts the old text of an in-place write that was killed back from its copy,
// under the same lock as the write. False when that cannot be done (the copy
// then stays for the next try).
bool RestoreFromCopy(const std::string& copyPath, const std::string& target) {
  Descriptor copy(OpenRetrying(copyPath, O_RDONLY | O_CLOEXEC));
  std::string old;
  if (!copy.valid() || !ReadAll(copy.get(), old)) return false;
  Descriptor fd(OpenRetrying(target, O_WRONLY | O_CLOEXEC));
  if (!fd.valid() || Lock(fd.get(), LOCK_EX) != 0) return false;
  return WriteAllAt(fd.get(), old, 0) && System().ftruncate(fd.get(), static_cast<off_t>(old.size())) == 0 &&
         System().fsync(fd.get()) == 0;
}

// An in-place write of the target that was killed left the copy of its old
// text: the target may be half written, so the old text goes back.
void RecoverKilledInPlaceWrites(const std::string& target) {
  for (const Leftover& leftover : LeftoversOfKilledSaves(target)) {
    if (leftover.recoveryCopy && RestoreFromCopy(leftover.path, target)) System().unlink(leftover.path.c_str());
  }
}

// Keeps the old text beside the file, under a name of its own, for as long as
// the file is rewritten in place: if the write is killed, the next read of the
// file puts the old text back. Null where the folder takes no new file. A
// disk that fails to take the copy would fail the write as well: the write
// error, before any old byte changes.
std::unique_ptr<TemporaryFile> KeepRecoveryCopy(const std::string& path, std::string_view old) {
  auto copy = std::make_unique<TemporaryFile>(path, 0600, true);
  if (!copy->valid()) {
    if (IsDiskFull(copy->error())) throw EWriteError();
    return nullptr;
  }
  if (!WriteAll(copy->fd(), old) || System().fsync(copy->fd()) != 0) throw EWriteError();
  if (const int error = copy->giveRecoveryName(); error != 0) {
    if (IsDiskFull(error)) throw EWriteError();
    return nullptr;
  }
  SyncFolderBestEffort(path);
  return copy;
}

// Rewrites the existing file through its own inode, for when a rename would
// change what the user sees of it (hard links, another owner, attributes that
// cannot be carried, a folder we cannot write). Under an exclusive lock, room
// is reserved first (without making the file longer, so that it never holds
// bytes of no text) so a full disk shows before any old byte changes; a later
// failure writes the old bytes back. Where the folder takes new files, a copy
// of the old text stays beside the file until the new text is on the disk, so
// that a kill in the middle loses nothing either; where it does not, the
// write goes from the start of the file in one pass and a kill can leave a
// mix of the new text and the old one's end.
void WriteInPlace(const std::string& name, const std::string& path, std::string_view bytes) {
  bool canRestore = true;
  int rawFd = OpenRetrying(path, O_RDWR | O_CLOEXEC);
  if (rawFd < 0) {
    canRestore = false;
    rawFd = OpenRetrying(path, O_WRONLY | O_CLOEXEC);
  }
  if (rawFd < 0) ThrowRefused(name, errno);
  Descriptor fd(rawFd);
  if (const int refused = Lock(fd.get(), LOCK_EX); refused != 0) ThrowRefused(name, refused);

  std::string old;
  if (canRestore && !ReadAll(fd.get(), old)) canRestore = false;
  const auto copy = canRestore ? KeepRecoveryCopy(path, old) : nullptr;
  struct stat before {};
  if (System().fstat(fd.get(), &before) != 0) ThrowRefused(name, errno);

  const auto newLength = static_cast<off_t>(bytes.size());
  if (newLength > 0 && System().fallocate(fd.get(), 0, newLength) != 0) {
    const int error = errno;
    // Not every file system can reserve; any other refusal is the write error.
    if (error != EOPNOTSUPP && error != ENOSYS) {
      struct stat after {};
      if (System().fstat(fd.get(), &after) == 0 && after.st_size != before.st_size) {
        System().ftruncate(fd.get(), before.st_size);
      }
      throw EWriteError();
    }
  }

  const auto putBack = [&] {
    return canRestore && WriteAllAt(fd.get(), old, 0) &&
           System().ftruncate(fd.get(), static_cast<off_t>(old.size())) == 0 && System().fsync(fd.get()) == 0;
  };
  if (!WriteAllAt(fd.get(), bytes, 0) || System().ftruncate(fd.get(), newLength) != 0 ||
      System().fsync(fd.get()) != 0) {
    // Not put back: the copy stays for the next read to do it.
    if (!putBack() && copy) copy->renamed();
    throw EWriteError();
  }
  if (copy && !copy->discard()) {
    // A copy that stays would undo this save at the next start: the old text
    // goes back now instead, matching the copy, and the save fails.
    const int error = errno;
    putBack();
    ThrowRefused(name, error);
  }
  RemoveStrayTemporaries(path);
}

enum class Replaced { Done, InPlaceInstead, NamedFileInstead };

// Writes a temporary file beside the target and renames it over the target.
Replaced ReplaceByRename(const std::string& name, const Target& target, std::string_view bytes, bool tryUnnamed) {
  // An existing file's mode is set once the owner is settled; until then only we may read it.
  TemporaryFile temporary(target.path, target.exists ? 0600 : 0666, tryUnnamed);
  if (!temporary.valid()) {
    const int error = temporary.error();
    // The folder refuses new files but the file itself takes writes.
    if (target.exists && (error == EACCES || error == EPERM)) return Replaced::InPlaceInstead;
    ThrowRefused(name, error);
  }
  if (target.exists &&
      (!TakeOverOwnerAndMode(temporary.fd(), target.status) || !CarryAttributes(target.path, temporary.fd()) ||
       !CarryFlags(target.path, temporary.fd()))) {
    return Replaced::InPlaceInstead;
  }

  if (!WriteAll(temporary.fd(), bytes) || System().fsync(temporary.fd()) != 0) throw EWriteError();
  if (const int error = temporary.giveName(); error != 0) {
    if (error == ENOENT) return Replaced::NamedFileInstead;
    ThrowRefused(name, error);
  }
  if (!temporary.close()) throw EWriteError();
  if (System().rename(temporary.path().c_str(), target.path.c_str()) != 0) ThrowRefused(name, errno);
  temporary.renamed();
  SyncFolderBestEffort(target.path);
  RemoveStrayTemporaries(target.path);
  return Replaced::Done;
}

// Holds SIGXFSZ back from this thread while the writer runs, so that a
// file-size limit shows as EFBIG from the call that met it (the write error)
// instead of ending the process. A signal raised meanwhile is taken back
// before the thread's mask is restored; one that the caller had blocked
// already stays the caller's.
class FileSizeSignalHeld {
 public:
  FileSizeSignalHeld() {
    sigemptyset(&signal_);
    sigaddset(&signal_, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &signal_, &previous_);
    wasBlocked_ = sigismember(&previous_, SIGXFSZ) == 1;
  }
  ~FileSizeSignalHeld() {
    if (wasBlocked_) return;
    const timespec now{0, 0};
    while (sigtimedwait(&signal_, nullptr, &now) == SIGXFSZ) {
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
  FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

 private:
  sigset_t signal_;
  sigset_t previous_;
  bool wasBlocked_ = false;
};

}  // namespace

std::optional<std::string> ReadSymbolicLink(const std::string& path) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t length =
        Retrying([&] { return System().readlink(path.c_str(), target.data(), target.size()); });
    if (length < 0) return std::nullopt;
    if (static_cast<std::size_t>(length) < target.size()) {
      target.resize(static_cast<std::size_t>(length));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

bool IsExistingFile(const std::string& name) {
  struct stat status {};
  if (Retrying([&] { return System().stat(name.c_str(), &status); }) != 0) {
    // Only "no such file" means missing: a file we failed to look up must not
    // read as empty, or the next save would replace it.
    if (errno == ENOENT || errno == ENOTDIR) return false;
    throw EFOpenError(name);
  }
  if (S_ISREG(status.st_mode)) return true;
  if (S_ISDIR(status.st_mode)) return false;
  // Reading a FIFO or a device would hang or never end.
  throw EFOpenError(name);
}

std::string ReadWholeFile(const std::string& name) {
  int unresolved = 0;
  if (const auto target = ResolveTarget(name, unresolved); target && target->exists) {
    RecoverKilledInPlaceWrites(target->path);
  }
  // O_NONBLOCK keeps a FIFO from blocking the open; it is refused below.
  Descriptor fd(OpenRetrying(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) throw EFOpenError(name);
  struct stat status {};
  if (System().fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) throw EFOpenError(name);
  if (Lock(fd.get(), LOCK_SH) != 0) throw EFOpenError(name);
  std::string content;
  content.reserve(static_cast<std::size_t>(status.st_size));
  PreferLargePages(content.data(), content.capacity());
  if (!ReadAll(fd.get(), content)) throw EFOpenError(name);
  return content;
}

void ReplaceFileContent(const std::string& name, std::string_view bytes) {
  if (name.empty()) throw EFCreateError(name);
  FileSizeSignalHeld fileSizeSignalHeld;
  int error = 0;
  const auto target = ResolveTarget(name, error);
  if (!target) ThrowRefused(name, error);
  if (FileNameOf(target->path).empty()) throw EFCreateError(name);

  if (target->exists) {
    if (!S_ISREG(target->status.st_mode)) throw EFCreateError(name);
    if (const int refused = ProbeWriting(target->path); refused != 0) ThrowRefused(name, refused);
    if (target->status.st_nlink > 1) return WriteInPlace(name, target->path, bytes);
  }

  auto replaced = ReplaceByRename(name, *target, bytes, true);
  if (replaced == Replaced::NamedFileInstead) replaced = ReplaceByRename(name, *target, bytes, false);
  if (replaced == Replaced::InPlaceInstead) WriteInPlace(name, target->path, bytes);
}

}  // namespace platform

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
#include "platform/save_leftovers.h"
#include "platform/system_calls.h"

namespace platform {
namespace {

// The kernel's own limit on links followed for one path.
constexpr int kMaxLinkDepth = 40;
// The inode flags a user may set on a file (chattr) that a new file would not
// have by itself; the immutable and append-only flags refuse the save earlier.
constexpr int kCarriedFlags = FS_NODUMP_FL | FS_NOATIME_FL | FS_SYNC_FL | FS_COMPR_FL | FS_NOCOMP_FL | FS_NOCOW_FL;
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

// Reads from the descriptor's current offset to the end, the first expected
// bytes (the size it had when looked at) straight into content, the rest
// through a buffer.
bool ReadAll(int fd, std::string& content, std::size_t expected = 0) {
  content.resize(expected);
  for (std::size_t done = 0; done < expected;) {
    const ssize_t got = System().read(fd, content.data() + done, expected - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) {
      content.resize(done);
      return true;
    }
    done += static_cast<std::size_t>(got);
  }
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
  std::string suffix(leftovers::kRandomLength, '\0');
  for (char& c : suffix) c = kAlphabet[pick(generator)];
  return suffix;
}

// The prefix of every leftover of a save of target, in its folder.
std::string LeftoverPrefix(const std::string& target) { return leftovers::NamePrefix(FileNameOf(target)); }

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
    const std::string name = leftovers::RecoveryCopyName<char>(NewName());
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
  // True when no named file is left (errno set otherwise). The name goes
  // before the descriptor, so that a lock held on it lasts as long as the name.
  bool discard() {
    // A file left here would be taken for a leftover; a second try gets round a passing failure.
    const bool gone = !named_ || System().unlink(path_.c_str()) == 0 || errno == ENOENT ||
                      System().unlink(path_.c_str()) == 0 || errno == ENOENT;
    const int error = errno;
    if (fd_.valid()) fd_.close();
    named_ = false;
    errno = error;
    return gone;
  }

 private:
  std::string NewName() const {
    return FolderPrefix(target_) +
           leftovers::TemporaryName<char>(FileNameOf(target_), static_cast<std::uint32_t>(::getpid()), RandomSuffix());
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
  if ((own.st_uid != old.st_uid || own.st_gid != old.st_gid) && System().fchown(fd, old.st_uid, old.st_gid) != 0) {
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
    const auto value = ReadAttributeBytes(
        [&](char* data, std::size_t size) { return System().fgetxattr(from.get(), name.c_str(), data, size); });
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

// The file system keeps no locks: nobody could tell whether a copy's writer
// still runs.
bool IsLockUnsupported(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS; }

// Takes an advisory lock on the file: exclusive for an in-place save, so that
// such saves into one file follow one another; shared for a read, so that a
// read never sees an in-place save half done. A file system without locks
// is used unlocked. 0, or the errno that refuses the lock: a lock that another
// program holds for long counts as the file being held open by it.
int Lock(int fd, int operation) {
  for (int step = 0;; ++step) {
    if (Retrying([&] { return System().flock(fd, operation | LOCK_NB); }) == 0) return 0;
    const int error = errno;
    if (IsLockUnsupported(error)) return 0;
    if (error != EWOULDBLOCK || step == kLockWaitSteps) return error;
    const timespec pause{0, kLockWaitStepNanoseconds};
    ::nanosleep(&pause, nullptr);
  }
}

leftovers::FileIdentity IdentityOf(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// A leftover of ours found beside the target: a regular file of our user with
// no other name, opened without following links and locked for us alone. Its
// writer holds that lock for as long as the file has its name, and the
// kernel drops it when the writer ends however it ends, in whatever pid
// namespace it runs: holding the lock proves the writer gone. Invalid when
// any of that fails, which leaves the file alone.
class ClaimedLeftover {
 public:
  explicit ClaimedLeftover(std::string path) : path_(std::move(path)), fd_(-1) {
    struct stat named {};
    // Looked at before it is opened: opening a FIFO or a device could block or act.
    if (Retrying([&] { return System().lstat(path_.c_str(), &named); }) != 0 || !IsOurs(named)) return;
    fd_.reset(OpenRetrying(path_, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd_.valid()) return;
    // Still the file that was looked at, and not removed by its writer just before it ended.
    if (Retrying([&] { return System().flock(fd_.get(), LOCK_EX | LOCK_NB); }) != 0 ||
        System().fstat(fd_.get(), &status_) != 0 || !IsOurs(status_) || status_.st_ino != named.st_ino ||
        status_.st_dev != named.st_dev) {
      fd_.reset(-1);
    }
  }

  bool valid() const { return fd_.valid(); }
  // The whole content; nullopt when it cannot be read or is too large to be a copy.
  std::optional<std::string> read() const {
    if (static_cast<std::uint64_t>(status_.st_size) > leftovers::kMaxCopyBytes) return std::nullopt;
    std::string content;
    if (!ReadAll(fd_.get(), content, static_cast<std::size_t>(status_.st_size))) return std::nullopt;
    return content;
  }
  // Removes the name while the lock is still held.
  void remove() const { System().unlink(path_.c_str()); }

 private:
  static bool IsOurs(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_nlink == 1 && status.st_uid == ::geteuid();
  }

  std::string path_;
  Descriptor fd_;
  struct stat status_ {};
};

// The names in the target's folder that claim to be leftovers of its saves.
std::vector<std::pair<std::string, leftovers::ParsedName>> LeftoverNames(const std::string& target) {
  const std::string prefix = LeftoverPrefix(target);
  std::vector<std::string> names;
  std::vector<std::pair<std::string, leftovers::ParsedName>> found;
  if (System().readfolder(FolderOf(target).c_str(), names) != 0) return found;
  for (const std::string& name : names) {
    if (const auto parsed = leftovers::ParseName<char>(name, prefix)) {
      found.emplace_back(FolderPrefix(target) + name, *parsed);
    }
  }
  return found;
}

// Puts the old text back over the file and cuts it there, as the copy's rule
// expects: a file shorter than the old text first gets the old text's end
// back after it, then the whole old text goes from the start.
bool PutOldTextBack(int fd, std::string_view old) {
  struct stat status {};
  if (System().fstat(fd, &status) != 0) return false;
  const auto length = static_cast<std::size_t>(status.st_size);
  if (length < old.size() && !WriteAllAt(fd, old.substr(length), static_cast<off_t>(length))) return false;
  return WriteAllAt(fd, old, 0) && System().ftruncate(fd, static_cast<off_t>(old.size())) == 0 &&
         System().fsync(fd) == 0;
}

// What to do with a copy of ours whose writer is gone. The old text goes back
// only over what the killed write left; a copy that can never apply again
// goes. Returns whether the copy may go.
bool SettleCopy(const leftovers::RecoveryCopy& copy, const std::string& target) {
  // Under the same lock as an in-place write; read only where it may not be written.
  Descriptor fd(OpenRetrying(target, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) fd.reset(OpenRetrying(target, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat status {};
  if (!fd.valid() || Lock(fd.get(), LOCK_EX) != 0 || System().fstat(fd.get(), &status) != 0 ||
      !S_ISREG(status.st_mode)) {
    return false;
  }
  // Another file took the name since (a save by rename, say): the copy is not its.
  if (IdentityOf(status) != copy.file) return true;
  std::string content;
  if (!ReadAll(fd.get(), content)) return false;
  if (leftovers::Compare(content, copy.before, copy.after) != leftovers::Since::Torn) return true;
  // A put-back that is stopped midway leaves a file this same rule recognises.
  return PutOldTextBack(fd.get(), copy.before);
}

// Settles what saves of the target left beside it, where their writer is
// gone. At a read, a copy of an in-place write puts the old text back where
// the file still holds exactly what that killed write left; a copy that can
// never apply again goes. After a save the file holds the newest text, which
// no older copy may undo: every copy for it goes, and so do temporary files.
// Anything that is not ours, or not for this file, stays untouched.
void SettleLeftovers(const std::string& target, bool afterSave) {
  const std::string fileName(FileNameOf(target));
  for (const auto& [path, parsed] : LeftoverNames(target)) {
    if (!parsed.recoveryCopy) {
      // A temporary file holds nothing to prove; a writer that still runs
      // under this id keeps it.
      if (afterSave && System().kill(static_cast<pid_t>(parsed.processId), 0) != 0 && errno == ESRCH) {
        System().unlink(path.c_str());
      }
      continue;
    }
    const ClaimedLeftover claimed(path);
    const auto content = claimed.valid() ? claimed.read() : std::nullopt;
    const auto copy = content ? leftovers::Decode(*content) : std::nullopt;
    if (copy && copy->fileName == fileName && (afterSave || SettleCopy(*copy, target))) claimed.remove();
  }
}

// Keeps the old text beside the file for as long as the file is rewritten in
// place, together with the new text, the file's name and its identity, and
// holds it locked: if the write is killed, the next read of the file can
// prove what the write left and put the old text back. The copy gets its
// name only once it is whole.
//
// Null, and the write goes ahead without a copy, only where the folder takes
// no new file or the file system keeps no locks: there no copy could serve.
// Any other failure to make or name it fails the save before any old byte
// changes: the write error for a full disk, else the create error.
std::unique_ptr<TemporaryFile> KeepRecoveryCopy(const std::string& name, const std::string& path, int fd,
                                                std::string_view old, std::string_view bytes) {
  struct stat status {};
  if (System().fstat(fd, &status) != 0) ThrowRefused(name, errno);
  const std::string fileName(FileNameOf(path));
  const leftovers::RecoveryCopy content{fileName, IdentityOf(status), old, bytes};
  for (const bool tryUnnamed : {true, false}) {
    auto copy = std::make_unique<TemporaryFile>(path, 0600, tryUnnamed);
    if (!copy->valid()) {
      const int error = copy->error();
      if (error == EACCES || error == EPERM || error == EROFS) return nullptr;
      ThrowRefused(name, error);
    }
    if (Retrying([&] { return System().flock(copy->fd(), LOCK_EX | LOCK_NB); }) != 0) {
      const int error = errno;
      if (IsLockUnsupported(error)) return nullptr;
      ThrowRefused(name, error);
    }
    if (!WriteAll(copy->fd(), leftovers::Header(content)) || !WriteAll(copy->fd(), fileName) ||
        !WriteAll(copy->fd(), old) || !WriteAll(copy->fd(), bytes) || System().fsync(copy->fd()) != 0) {
      throw EWriteError();
    }
    const int error = copy->giveRecoveryName();
    // Without /proc an unnamed file cannot be named: a named one instead.
    if (error == ENOENT && tryUnnamed) continue;
    if (error != 0) ThrowRefused(name, error);
    SyncFolderBestEffort(path);
    return copy;
  }
  ThrowRefused(name, ENOENT);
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
  const auto copy = canRestore ? KeepRecoveryCopy(name, path, fd.get(), old, bytes) : nullptr;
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

  const auto putBack = [&] { return canRestore && PutOldTextBack(fd.get(), old); };
  if (!WriteAllAt(fd.get(), bytes, 0) || System().ftruncate(fd.get(), newLength) != 0 ||
      System().fsync(fd.get()) != 0) {
    // Not put back: the copy stays for the next read to do it.
    if (!putBack() && copy) copy->renamed();
    throw EWriteError();
  }
  // A copy that cannot go harms nothing: the file now holds its new text
  // whole, which the next read recognises, and removes the copy then.
  if (copy) copy->discard();
  SettleLeftovers(path, true);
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
  if (target.exists && (!TakeOverOwnerAndMode(temporary.fd(), target.status) ||
                        !CarryAttributes(target.path, temporary.fd()) || !CarryFlags(target.path, temporary.fd()))) {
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
  SettleLeftovers(target.path, true);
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
    const ssize_t length = Retrying([&] { return System().readlink(path.c_str(), target.data(), target.size()); });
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
    SettleLeftovers(target->path, false);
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
  if (!ReadAll(fd.get(), content, static_cast<std::size_t>(status.st_size))) throw EFOpenError(name);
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

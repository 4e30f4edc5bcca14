#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "platform/errors.h"
#include "platform/system_calls.h"

namespace platform {
namespace {

// The kernel's own limit on links followed for one path.
constexpr int kMaxLinkDepth = 40;
// Keeps a temporary name within NAME_MAX however long the target's name is.
constexpr std::size_t kMaxNameStemInTemporary = 200;

int OpenRetrying(const std::string& path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = System().open(path.c_str(), flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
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

std::string BaseName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> ReadLink(const std::string& path) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t length = System().readlink(path.c_str(), target.data(), target.size());
    if (length < 0) return std::nullopt;
    if (static_cast<std::size_t>(length) < target.size()) {
      target.resize(static_cast<std::size_t>(length));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

struct Target {
  std::string path;
  bool exists = false;
  struct stat status {};
};

// Follows symbolic links to the file that is really written: the link itself
// stays a link. A dangling link yields its missing target; a cycle, an
// unreadable link or an unsearchable folder yields nothing.
std::optional<Target> ResolveTarget(const std::string& name) {
  Target target{name};
  for (int depth = 0; depth <= kMaxLinkDepth; ++depth) {
    if (System().lstat(target.path.c_str(), &target.status) != 0) {
      if (errno != ENOENT) return std::nullopt;
      target.exists = false;
      return target;
    }
    if (!S_ISLNK(target.status.st_mode)) {
      target.exists = true;
      return target;
    }
    const auto link = ReadLink(target.path);
    if (!link || link->empty()) return std::nullopt;
    target.path = (*link)[0] == '/' ? *link : FolderPrefix(target.path) + *link;
  }
  return std::nullopt;
}

// Opens the existing file for writing without truncating it and closes it at
// once: mode bits, ACLs, the immutable flag and read-only mounts all answer here.
bool CanWriteExisting(const std::string& path) {
  const int fd = OpenRetrying(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  System().close(fd);
  return true;
}

std::string RandomSuffix() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937_64 generator{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
  std::string suffix(12, '\0');
  for (char& c : suffix) c = kAlphabet[pick(generator)];
  return suffix;
}

// A new file beside the target, under a name nobody else uses. Removed again
// unless it was renamed over the target.
class TemporaryFile {
 public:
  // Leaves valid() false, with the reason in error(), when no file could be created.
  TemporaryFile(const std::string& target, mode_t mode) : fd_(-1) {
    const std::string stem = BaseName(target).substr(0, kMaxNameStemInTemporary);
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = FolderPrefix(target) + "." + stem + "." + RandomSuffix();
      const int fd = OpenRetrying(path_, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      error_ = fd < 0 ? errno : 0;
      if (fd >= 0 || error_ != EEXIST) {
        fd_.reset(fd);
        created_ = fd >= 0;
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
  bool close() { return fd_.close(); }
  void renamed() { created_ = false; }
  void discard() {
    if (fd_.valid()) fd_.close();
    if (created_) System().unlink(path_.c_str());
    created_ = false;
  }

 private:
  std::string path_;
  Descriptor fd_;
  int error_ = 0;
  bool created_ = false;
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

// Makes the rename itself durable; the file is already replaced, so a failure
// here changes nothing the user could act on.
void SyncFolderBestEffort(const std::string& target) {
  const std::string folder = FolderPrefix(target) + ".";
  Descriptor fd(OpenRetrying(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) System().fsync(fd.get());
}

// Rewrites the existing file through its own inode, for when a rename would
// change what the user sees of it (hard links, another owner, a folder we
// cannot write). Space is reserved first so a full disk shows before any old
// byte changes; a later failure writes the old bytes back.
void WriteInPlace(const std::string& name, const std::string& path, std::string_view bytes) {
  bool canRestore = true;
  int rawFd = OpenRetrying(path, O_RDWR | O_CLOEXEC);
  if (rawFd < 0) {
    canRestore = false;
    rawFd = OpenRetrying(path, O_WRONLY | O_CLOEXEC);
  }
  if (rawFd < 0) ThrowRefused(name, errno);
  Descriptor fd(rawFd);

  std::string old;
  if (canRestore && !ReadAll(fd.get(), old)) canRestore = false;
  struct stat before {};
  if (System().fstat(fd.get(), &before) != 0) throw EWriteError();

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

  if (!WriteAllAt(fd.get(), bytes, 0) || System().ftruncate(fd.get(), newLength) != 0 ||
      System().fsync(fd.get()) != 0) {
    if (canRestore) {
      WriteAllAt(fd.get(), old, 0);
      System().ftruncate(fd.get(), static_cast<off_t>(old.size()));
      System().fsync(fd.get());
    }
    throw EWriteError();
  }
}

}  // namespace

bool IsExistingFile(const std::string& name) {
  // Only a regular file counts: reading a FIFO or a device would hang or never end.
  struct stat status {};
  return System().stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string ReadWholeFile(const std::string& name) {
  // O_NONBLOCK keeps a FIFO from blocking the open; it is refused below.
  Descriptor fd(OpenRetrying(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) throw EFOpenError(name);
  struct stat status {};
  if (System().fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) throw EFOpenError(name);
  std::string content;
  content.reserve(static_cast<std::size_t>(status.st_size));
  if (!ReadAll(fd.get(), content)) throw EFOpenError(name);
  return content;
}

void ReplaceFileContent(const std::string& name, std::string_view bytes) {
  if (name.empty()) throw EFCreateError(name);
  const auto target = ResolveTarget(name);
  if (!target || BaseName(target->path).empty()) throw EFCreateError(name);

  if (target->exists) {
    if (!S_ISREG(target->status.st_mode) || !CanWriteExisting(target->path)) throw EFCreateError(name);
    if (target->status.st_nlink > 1) return WriteInPlace(name, target->path, bytes);
  }

  // An existing file's mode is set once the owner is settled; until then only we may read it.
  TemporaryFile temporary(target->path, target->exists ? 0600 : 0666);
  if (!temporary.valid()) {
    const int error = temporary.error();
    // The folder refuses new files but the file itself takes writes.
    if (target->exists && (error == EACCES || error == EPERM)) return WriteInPlace(name, target->path, bytes);
    ThrowRefused(name, error);
  }
  if (target->exists && !TakeOverOwnerAndMode(temporary.fd(), target->status)) {
    temporary.discard();
    return WriteInPlace(name, target->path, bytes);
  }

  if (!WriteAll(temporary.fd(), bytes) || System().fsync(temporary.fd()) != 0 || !temporary.close()) {
    throw EWriteError();
  }
  if (System().rename(temporary.path().c_str(), target->path.c_str()) != 0) ThrowRefused(name, errno);
  temporary.renamed();
  SyncFolderBestEffort(target->path);
}

}  // namespace platform

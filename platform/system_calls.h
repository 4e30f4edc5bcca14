#pragma once
// The system calls of the file layer, gathered in one place so that tests can
// make any of them fail ("open refused", "disk full after N bytes", "rename
// refused", "fsync fails") without root, a real full disk or a broken device.
// The file layer makes no file-system call past this seam.
// Each call behaves like the POSIX call of the same name: -1 and errno on
// failure. The program itself never installs anything: the defaults are the
// real calls.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace platform {

class SystemCalls {
 public:
  virtual ~SystemCalls() = default;

  virtual int open(const char* path, int flags, mode_t mode);
  virtual int close(int fd);
  virtual ssize_t read(int fd, void* buffer, std::size_t size);
  virtual ssize_t write(int fd, const void* buffer, std::size_t size);
  virtual ssize_t pwrite(int fd, const void* buffer, std::size_t size, off_t offset);
  virtual int fstat(int fd, struct stat* status);
  virtual int stat(const char* path, struct stat* status);
  virtual int lstat(const char* path, struct stat* status);
  virtual ssize_t readlink(const char* path, char* buffer, std::size_t size);
  virtual int fsync(int fd);
  virtual int fchmod(int fd, mode_t mode);
  virtual int fchown(int fd, uid_t owner, gid_t group);
  // posix_fallocate, reporting like the others (-1 and errno).
  virtual int fallocate(int fd, off_t offset, off_t length);
  virtual int ftruncate(int fd, off_t length);
  virtual int rename(const char* from, const char* to);
  virtual int unlink(const char* path);
  virtual int mkdir(const char* path, mode_t mode);
  // nullptr and errno on failure, as getcwd.
  virtual char* getcwd(char* buffer, std::size_t size);
  virtual int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags);
  virtual int flock(int fd, int operation);
  virtual ssize_t flistxattr(int fd, char* names, std::size_t size);
  virtual ssize_t fgetxattr(int fd, const char* name, void* value, std::size_t size);
  virtual int fsetxattr(int fd, const char* name, const void* value, std::size_t size, int flags);
  virtual int fremovexattr(int fd, const char* name);
};

// The calls in use: the real ones unless a test installed others.
SystemCalls& System();

// Installs calls for its own lifetime, then puts the previous ones back.
class ScopedSystemCalls {
 public:
  explicit ScopedSystemCalls(SystemCalls& calls);
  ~ScopedSystemCalls();
  ScopedSystemCalls(const ScopedSystemCalls&) = delete;
  ScopedSystemCalls& operator=(const ScopedSystemCalls&) = delete;

 private:
  SystemCalls* previous_;
};

}  // namespace platform

/*
 * Each member passes its arguments straight to the system function of the same name and returns
 * its result unchanged, so errno stays as that call set it. Only fallocate adds a fixed flag, the
 * inode-flag pair goes through ioctl, and readfolder builds a list from opendir and readdir.
 */
#include "platform/system_calls.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {

int SystemCalls::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int SystemCalls::close(int fd) { return ::close(fd); }
ssize_t SystemCalls::read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }
ssize_t SystemCalls::write(int fd, const void* buffer, std::size_t size) { return ::write(fd, buffer, size); }
ssize_t SystemCalls::pwrite(int fd, const void* buffer, std::size_t size, off_t offset) {
  return ::pwrite(fd, buffer, size, offset);
}
int SystemCalls::fstat(int fd, struct stat* status) { return ::fstat(fd, status); }
int SystemCalls::stat(const char* path, struct stat* status) { return ::stat(path, status); }
int SystemCalls::lstat(const char* path, struct stat* status) { return ::lstat(path, status); }
ssize_t SystemCalls::readlink(const char* path, char* buffer, std::size_t size) {
  return ::readlink(path, buffer, size);
}
int SystemCalls::fsync(int fd) { return ::fsync(fd); }
int SystemCalls::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int SystemCalls::fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
int SystemCalls::fallocate(int fd, off_t offset, off_t length) {
  return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, length);
}
int SystemCalls::ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }
// std::rename, which on POSIX systems is rename(2) itself.
int SystemCalls::rename(const char* from, const char* to) { return std::rename(from, to); }
int SystemCalls::unlink(const char* path) { return ::unlink(path); }
int SystemCalls::mkdir(const char* path, mode_t mode) { return ::mkdir(path, mode); }
char* SystemCalls::getcwd(char* buffer, std::size_t size) { return ::getcwd(buffer, size); }
int SystemCalls::linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  return ::linkat(fromFolder, from, toFolder, to, flags);
}
int SystemCalls::flock(int fd, int operation) { return ::flock(fd, operation); }
ssize_t SystemCalls::flistxattr(int fd, char* names, std::size_t size) { return ::flistxattr(fd, names, size); }
ssize_t SystemCalls::fgetxattr(int fd, const char* name, void* value, std::size_t size) {
  return ::fgetxattr(fd, name, value, size);
}
int SystemCalls::fsetxattr(int fd, const char* name, const void* value, std::size_t size, int flags) {
  return ::fsetxattr(fd, name, value, size, flags);
}
int SystemCalls::fremovexattr(int fd, const char* name) { return ::fremovexattr(fd, name); }
int SystemCalls::fgetflags(int fd, int* flags) { return ::ioctl(fd, FS_IOC_GETFLAGS, flags); }
// ioctl takes the flags by address, so it reads this function's own copy of the by-value argument.
int SystemCalls::fsetflags(int fd, int flags) { return ::ioctl(fd, FS_IOC_SETFLAGS, &flags); }
int SystemCalls::readfolder(const char* path, std::vector<std::string>& names) {
  DIR* folder = ::opendir(path);
  if (!folder) return -1;
  // Cleared only once the folder has opened: a failed open leaves names as they were.
  names.clear();
  // readdir returns null both at the end and on an error; only a changed errno tells the two
  // apart.
  errno = 0;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  // Saved before closedir, which may set errno itself, and restored after it so that the caller
  // sees the read's reason. On a read error names keeps the entries read so far.
  const int error = errno;
  ::closedir(folder);
  errno = error;
  // An empty folder still succeeds, with an empty list.
  return error == 0 ? 0 : -1;
}
int SystemCalls::kill(pid_t pid, int signal) { return ::kill(pid, signal); }

}  // namespace platform

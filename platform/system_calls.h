#pragma once
// The system calls of the file layer, gathered in one place so that tests can
// make any of them fail ("open refused", "disk full after N bytes", "rename
// refused", "fsync fails") without root, a real full disk or a broken device.
// The file layer makes no file-system call past this seam.
// On POSIX systems each call behaves like the POSIX call of the same name: -1
// and errno on failure. On Windows each behaves like the Win32 function of the
// same name: its failure value, with the reason for GetLastError. The program
// itself never installs anything: the defaults are the real calls.

#ifdef _WIN32
#include <windows.h>

#include <string>
#include <vector>
#else
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>
#endif

#include <cstddef>

namespace platform {

#ifdef _WIN32
class SystemCalls {
 public:
  virtual ~SystemCalls() = default;

  virtual HANDLE CreateFileW(const wchar_t* path, DWORD access, DWORD share, DWORD disposition, DWORD flags);
  virtual BOOL CloseHandle(HANDLE handle);
  virtual BOOL ReadFile(HANDLE handle, void* buffer, DWORD size, DWORD* read);
  virtual BOOL WriteFile(HANDLE handle, const void* buffer, DWORD size, DWORD* written);
  virtual BOOL FlushFileBuffers(HANDLE handle);
  virtual BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, DWORD method);
  virtual BOOL SetEndOfFile(HANDLE handle);
  virtual BOOL GetFileSizeEx(HANDLE handle, LARGE_INTEGER* size);
  virtual DWORD GetFileType(HANDLE handle);
  virtual BOOL GetFileInformationByHandle(HANDLE handle, BY_HANDLE_FILE_INFORMATION* information);
  virtual DWORD GetFinalPathNameByHandleW(HANDLE handle, wchar_t* path, DWORD size, DWORD flags);
  virtual BOOL SetFileTime(HANDLE handle, const FILETIME* creation);
  virtual BOOL LockFileEx(HANDLE handle, DWORD flags, DWORD lowLength, DWORD highLength, OVERLAPPED* at);
  virtual DWORD GetFileAttributesW(const wchar_t* path);
  virtual BOOL SetFileAttributesW(const wchar_t* path, DWORD attributes);
  virtual BOOL GetFileSecurityW(const wchar_t* path, SECURITY_INFORMATION what, PSECURITY_DESCRIPTOR descriptor,
                                DWORD size, DWORD* needed);
  virtual BOOL SetFileSecurityW(const wchar_t* path, SECURITY_INFORMATION what, PSECURITY_DESCRIPTOR descriptor);
  virtual BOOL MoveFileExW(const wchar_t* from, const wchar_t* to, DWORD flags);
  virtual BOOL DeleteFileW(const wchar_t* path);
  // The names that FindFirstFileW and FindNextFileW give for pattern; FALSE
  // when the search fails for any reason but finding nothing.
  virtual BOOL FindFileNames(const wchar_t* pattern, std::vector<std::wstring>& names);
  // Whether a process of that id is running (OpenProcess and GetExitCodeProcess);
  // TRUE where that cannot be told.
  virtual BOOL IsProcessRunning(DWORD id);
  virtual void Sleep(DWORD milliseconds);
};
#else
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
  // fallocate with FALLOC_FL_KEEP_SIZE: reserves room without making the
  // file longer, so that nothing but the file's own bytes is ever seen in it.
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
  // The file's inode flags (FS_IOC_GETFLAGS and FS_IOC_SETFLAGS).
  virtual int fgetflags(int fd, int* flags);
  virtual int fsetflags(int fd, int flags);
  // The names in a folder, "." and ".." left out (opendir and readdir).
  virtual int readfolder(const char* path, std::vector<std::string>& names);
  // kill(pid, 0): whether a process of that id exists.
  virtual int kill(pid_t pid, int signal);
};
#endif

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

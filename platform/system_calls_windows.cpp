/*
 * Each member calls the Win32 function of the same name and fills the arguments that the header
 * leaves out with null or zero. It passes no security attributes or template file and no
 * overlapped structure, so every read and write is synchronous, and it returns no new file
 * position. FindFileNames and IsProcessRunning each combine several calls into one answer and
 * leave the last error set where they fail.
 */
#include "platform/system_calls.h"

namespace platform {

HANDLE SystemCalls::CreateFileW(const wchar_t* path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  return ::CreateFileW(path, access, share, nullptr, disposition, flags, nullptr);
}
BOOL SystemCalls::CloseHandle(HANDLE handle) { return ::CloseHandle(handle); }
BOOL SystemCalls::ReadFile(HANDLE handle, void* buffer, DWORD size, DWORD* read) {
  return ::ReadFile(handle, buffer, size, read, nullptr);
}
BOOL SystemCalls::WriteFile(HANDLE handle, const void* buffer, DWORD size, DWORD* written) {
  return ::WriteFile(handle, buffer, size, written, nullptr);
}
BOOL SystemCalls::FlushFileBuffers(HANDLE handle) { return ::FlushFileBuffers(handle); }
BOOL SystemCalls::SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, DWORD method) {
  return ::SetFilePointerEx(handle, distance, nullptr, method);
}
BOOL SystemCalls::SetEndOfFile(HANDLE handle) { return ::SetEndOfFile(handle); }
BOOL SystemCalls::GetFileSizeEx(HANDLE handle, LARGE_INTEGER* size) { return ::GetFileSizeEx(handle, size); }
DWORD SystemCalls::GetFileType(HANDLE handle) { return ::GetFileType(handle); }
BOOL SystemCalls::GetFileInformationByHandle(HANDLE handle, BY_HANDLE_FILE_INFORMATION* information) {
  return ::GetFileInformationByHandle(handle, information);
}
DWORD SystemCalls::GetFinalPathNameByHandleW(HANDLE handle, wchar_t* path, DWORD size, DWORD flags) {
  return ::GetFinalPathNameByHandleW(handle, path, size, flags);
}
BOOL SystemCalls::SetFileTime(HANDLE handle, const FILETIME* creation) {
  // Null access and write times leave those two times unchanged; only the creation time is set.
  return ::SetFileTime(handle, creation, nullptr, nullptr);
}
BOOL SystemCalls::LockFileEx(HANDLE handle, DWORD flags, DWORD lowLength, DWORD highLength, OVERLAPPED* at) {
  // The reserved argument must be zero.
  return ::LockFileEx(handle, flags, 0, lowLength, highLength, at);
}
DWORD SystemCalls::GetFileAttributesW(const wchar_t* path) { return ::GetFileAttributesW(path); }
BOOL SystemCalls::SetFileAttributesW(const wchar_t* path, DWORD attributes) {
  return ::SetFileAttributesW(path, attributes);
}
BOOL SystemCalls::GetFileSecurityW(const wchar_t* path, SECURITY_INFORMATION what, PSECURITY_DESCRIPTOR descriptor,
                                   DWORD size, DWORD* needed) {
  return ::GetFileSecurityW(path, what, descriptor, size, needed);
}
BOOL SystemCalls::SetFileSecurityW(const wchar_t* path, SECURITY_INFORMATION what, PSECURITY_DESCRIPTOR descriptor) {
  return ::SetFileSecurityW(path, what, descriptor);
}
BOOL SystemCalls::MoveFileExW(const wchar_t* from, const wchar_t* to, DWORD flags) {
  return ::MoveFileExW(from, to, flags);
}
BOOL SystemCalls::DeleteFileW(const wchar_t* path) { return ::DeleteFileW(path); }

BOOL SystemCalls::FindFileNames(const wchar_t* pattern, std::vector<std::wstring>& names) {
  // Cleared first, so a failed first search returns an empty list.
  names.clear();
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW(pattern, &found);
  // A search that matches nothing is a success with no names; any other failure returns FALSE with
  // the last error as FindFirstFileW left it.
  if (search == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    // Every name found is kept as the search gives it, with no filtering.
    names.emplace_back(found.cFileName);
  } while (::FindNextFileW(search, &found));
  // Saved before FindClose can change it, then put back for the caller.
  const DWORD error = ::GetLastError();
  ::FindClose(search);
  ::SetLastError(error);
  // TRUE only when the search ran out of names; any other end of the loop is a failure, and names
  // keeps the names found so far.
  return error == ERROR_NO_MORE_FILES;
}

BOOL SystemCalls::IsProcessRunning(DWORD id) {
  const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  // An id that names no process is refused as a wrong parameter; any other
  // refusal (another user's process) means that it runs.
  if (!process) return ::GetLastError() != ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  // An exit code that cannot be read counts as running; a process that has exited reports its own
  // code, so an exit code of 0 gives FALSE.
  const BOOL running = !::GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
  ::CloseHandle(process);
  return running;
}

void SystemCalls::Sleep(DWORD milliseconds) { ::Sleep(milliseconds); }

}  // namespace platform

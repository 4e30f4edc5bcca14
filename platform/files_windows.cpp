// The file layer on Windows. Names are code-page text (the ANSI code page) and
// are widened only to call the system; every message names the file exactly
// as the caller passed it.

#include <windows.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "platform/errors.h"
#include "platform/files.h"

namespace platform {
namespace {

// Keeps a temporary name well within the 255 characters of a file name.
constexpr std::size_t kMaxNameStemInTemporary = 200;
// Each ReadFile and WriteFile moves at most this much.
constexpr DWORD kChunk = 1u << 20;

// Owns a handle: closes it on every way out of a scope.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  void reset(HANDLE handle) {
    if (valid()) ::CloseHandle(handle_);
    handle_ = handle;
  }
  void close() { reset(INVALID_HANDLE_VALUE); }

 private:
  HANDLE handle_;
};

// The name as the system's wide path; nullopt when it holds bytes the code
// page does not define.
std::optional<std::wstring> WidePath(const std::string& name) {
  if (name.empty() || name.size() > INT_MAX) return std::nullopt;
  const int size = static_cast<int>(name.size());
  const int length = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, name.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, name.data(), size, wide.data(), length);
  // An embedded NUL would silently cut the name the system sees.
  if (wide.find(L'\0') != std::wstring::npos) return std::nullopt;
  return wide;
}

bool IsDiskFull(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

bool ReadAll(HANDLE handle, std::string& content) {
  char buffer[65536];
  for (;;) {
    DWORD read = 0;
    if (!::ReadFile(handle, buffer, sizeof buffer, &read, nullptr)) return false;
    if (read == 0) return true;
    content.append(buffer, read);
  }
}

bool WriteAll(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() < kChunk ? static_cast<DWORD>(bytes.size()) : kChunk;
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

bool SeekAndCut(HANDLE handle, std::uint64_t length) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(length);
  return ::SetFilePointerEx(handle, position, nullptr, FILE_BEGIN) && ::SetEndOfFile(handle);
}

bool WriteFromStart(HANDLE handle, std::string_view bytes) {
  LARGE_INTEGER start{};
  return ::SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) && WriteAll(handle, bytes) &&
         SeekAndCut(handle, bytes.size());
}

// Everything up to and including the last "\", "/" or ":": the folder the
// temporary file goes into, so that the final rename never crosses volumes.
std::wstring FolderPrefix(const std::wstring& path) {
  const auto end = path.find_last_of(L"\\/:");
  return end == std::wstring::npos ? std::wstring() : path.substr(0, end + 1);
}

std::wstring RandomSuffix() {
  static constexpr wchar_t kAlphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937_64 generator{std::random_device{}() ^ static_cast<std::uint64_t>(::GetCurrentProcessId())};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet / sizeof kAlphabet[0] - 2);
  std::wstring suffix(12, L'\0');
  for (wchar_t& c : suffix) c = kAlphabet[pick(generator)];
  return suffix;
}

// Rewrites the existing file through its own handle, for when replacing it
// would change what the user sees of it (a link, several hard links, a folder
// that takes no new files). The new length is reserved first so that a full
// disk shows before any old byte changes; a later failure writes the old bytes back.
void WriteInPlace(const std::string& name, const std::wstring& path, std::string_view bytes) {
  bool canRestore = true;
  Handle file(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) {
    canRestore = false;
    file.reset(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr));
  }
  if (!file.valid()) throw EFCreateError(name);

  std::string old;
  if (canRestore && !ReadAll(file.get(), old)) canRestore = false;
  LARGE_INTEGER oldSize{};
  if (!::GetFileSizeEx(file.get(), &oldSize)) throw EWriteError();

  if (bytes.size() > static_cast<std::uint64_t>(oldSize.QuadPart) && !SeekAndCut(file.get(), bytes.size())) {
    SeekAndCut(file.get(), static_cast<std::uint64_t>(oldSize.QuadPart));
    throw EWriteError();
  }
  if (!WriteFromStart(file.get(), bytes) || !::FlushFileBuffers(file.get())) {
    if (canRestore) {
      WriteFromStart(file.get(), old);
      ::FlushFileBuffers(file.get());
    }
    throw EWriteError();
  }
}

// A new file beside the target under a name nobody else uses. Deleted again
// unless it replaced the target.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::wstring& target) : handle_(INVALID_HANDLE_VALUE) {
    const std::wstring folder = FolderPrefix(target);
    const std::wstring stem = target.substr(folder.size(), kMaxNameStemInTemporary);
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = folder + L"." + stem + L"." + RandomSuffix();
      handle_.reset(::CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
      error_ = handle_.valid() ? ERROR_SUCCESS : ::GetLastError();
      if (handle_.valid() || (error_ != ERROR_FILE_EXISTS && error_ != ERROR_ALREADY_EXISTS)) break;
    }
    created_ = handle_.valid();
  }
  ~TemporaryFile() {
    handle_.close();
    if (created_) ::DeleteFileW(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool valid() const { return handle_.valid(); }
  DWORD error() const { return error_; }
  HANDLE handle() const { return handle_.get(); }
  const std::wstring& path() const { return path_; }
  void close() { handle_.close(); }
  void renamed() { created_ = false; }

 private:
  std::wstring path_;
  Handle handle_;
  DWORD error_ = ERROR_SUCCESS;
  bool created_ = false;
};

}  // namespace

bool IsExistingFile(const std::string& name) {
  const auto path = WidePath(name);
  if (!path) return false;
  const DWORD attributes = ::GetFileAttributesW(path->c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    // Only a missing file or folder is "nothing there"; any other failure
    // must never read as an empty file.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME) return false;
    throw EFOpenError(name);
  }
  return !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ReadWholeFile(const std::string& name) {
  const auto path = WidePath(name);
  if (!path) throw EFOpenError(name);
  // Others may go on reading meanwhile, but a file someone is writing cannot
  // be opened, and nobody can start writing it while it is read.
  Handle file(::CreateFileW(path->c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid() || ::GetFileType(file.get()) != FILE_TYPE_DISK) throw EFOpenError(name);
  std::string content;
  LARGE_INTEGER size{};
  if (::GetFileSizeEx(file.get(), &size)) content.reserve(static_cast<std::size_t>(size.QuadPart));
  if (!ReadAll(file.get(), content)) throw EFOpenError(name);
  return content;
}

void ReplaceFileContent(const std::string& name, std::string_view bytes) {
  const auto path = WidePath(name);
  if (!path) throw EFCreateError(name);

  const DWORD attributes = ::GetFileAttributesW(path->c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (!exists) {
    const DWORD error = ::GetLastError();
    // Only a missing file is created; a folder that cannot be searched is no "missing".
    if (error != ERROR_FILE_NOT_FOUND) throw EFCreateError(name);
  } else {
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) throw EFCreateError(name);
    // Opening it for writing with no sharing is refused while another program
    // has it open, or when it may not be written: then nothing changes.
    Handle probe(::CreateFileW(path->c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                               nullptr));
    if (!probe.valid()) throw EFCreateError(name);
    BY_HANDLE_FILE_INFORMATION information{};
    const bool linked = !::GetFileInformationByHandle(probe.get(), &information) ||
                        information.nNumberOfLinks > 1 || (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    probe.close();
    // Replacing would turn a link into a file of its own.
    if (linked) return WriteInPlace(name, *path, bytes);
  }

  TemporaryFile temporary(*path);
  if (!temporary.valid()) {
    const DWORD error = temporary.error();
    if (IsDiskFull(error)) throw EWriteError();
    // The folder takes no new files but the file itself takes writes.
    if (exists && error == ERROR_ACCESS_DENIED) return WriteInPlace(name, *path, bytes);
    throw EFCreateError(name);
  }
  if (!WriteAll(temporary.handle(), bytes) || !::FlushFileBuffers(temporary.handle())) throw EWriteError();
  temporary.close();
  // Hidden, system and the like go with the file: ReplaceFileW merges them,
  // and setting them beforehand keeps them where it does not.
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                          FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  if (exists && (attributes & kKept)) ::SetFileAttributesW(temporary.path().c_str(), attributes & kKept);

  // ReplaceFileW keeps the old file's attributes, security and creation time;
  // a new file is moved into place, written through before the call returns.
  const bool replaced =
      exists ? ::ReplaceFileW(path->c_str(), temporary.path().c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                              nullptr, nullptr)
             : ::MoveFileExW(temporary.path().c_str(), path->c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!replaced) throw EFCreateError(name);
  temporary.renamed();
}

}  // namespace platform

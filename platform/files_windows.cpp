// The file layer on Windows. Names are code-page text (the ANSI code page) and
// are widened only to call the system; every message names the file exactly
// as the caller passed it. Every system call goes through the seam in
// system_calls.h, so that tests can fail any of them.

#include <windows.h>

#include <climits>
#include <memory>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/save_leftovers.h"
#include "platform/system_calls.h"
#include "platform/wide_text_windows.h"

namespace platform {
namespace {

using wide_text::WidePath;

// Each ReadFile and WriteFile moves at most this much.
constexpr DWORD kChunk = 1u << 20;
// A scanner or an indexer that opens the new or the old file refuses the
// rename for a moment: about a second of retries outlasts it.
constexpr int kRenameAttempts = 10;
constexpr DWORD kRenameRetryMilliseconds = 100;
// What a file shows in Explorer besides its content: kept by a save.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
// The owner and the access list go with the file; the audit list needs a
// privilege and a label is the system's to give.
constexpr SECURITY_INFORMATION kCarriedSecurity = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;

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
    if (valid()) System().CloseHandle(handle_);
    handle_ = handle;
  }
  void close() { reset(INVALID_HANDLE_VALUE); }

 private:
  HANDLE handle_;
};

bool IsDiskFull(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

// Creating a file beside the target was refused because the folder takes no
// new files (no right to add one, a write-protected volume), while the
// target itself may still take writes.
bool IsClosedFolder(DWORD error) { return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT; }

// What a refused step means to the caller: a full disk is always the write error.
[[noreturn]] void ThrowRefused(const std::string& name, DWORD error) {
  if (IsDiskFull(error)) throw EWriteError();
  throw EFCreateError(name);
}

bool ReadAll(HANDLE handle, std::string& content) {
  char buffer[65536];
  for (;;) {
    DWORD read = 0;
    if (!System().ReadFile(handle, buffer, sizeof buffer, &read)) return false;
    if (read == 0) return true;
    content.append(buffer, read);
  }
}

bool WriteAll(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() < kChunk ? static_cast<DWORD>(bytes.size()) : kChunk;
    DWORD written = 0;
    if (!System().WriteFile(handle, bytes.data(), chunk, &written) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

bool SeekTo(HANDLE handle, std::uint64_t offset) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(offset);
  return System().SetFilePointerEx(handle, position, FILE_BEGIN);
}

// Writes bytes over the file from its start and cuts it there. The file only
// grows by the write itself: never padded beforehand with bytes of no text.
bool WriteFromStart(HANDLE handle, std::string_view bytes) {
  return SeekTo(handle, 0) && WriteAll(handle, bytes) && System().SetEndOfFile(handle);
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
  std::wstring suffix(leftovers::kRandomLength, L'\0');
  for (wchar_t& c : suffix) c = kAlphabet[pick(generator)];
  return suffix;
}

// What follows the folder in path: the file's own name.
std::wstring_view FileNameOf(const std::wstring& path) {
  return std::wstring_view(path).substr(FolderPrefix(path).size());
}

// The prefix of every leftover of a save of target, in its folder.
std::wstring LeftoverPrefix(const std::wstring& target) { return leftovers::NamePrefix(FileNameOf(target)); }

// The path of the file that the open handle really names, links followed.
std::optional<std::wstring> FinalPath(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = System().GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                                            FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return std::nullopt;
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(length);  // too small: length counts the terminating NUL
  }
}

// A new file beside the target under a name nobody else uses. Deleted again
// unless it replaced the target or holds the only copy of the new text.
class TemporaryFile {
 public:
  // A copy of an old text is opened for reading too, and lets itself be
  // renamed and deleted while its handle stays open: the lock on it must
  // last as long as its name.
  enum class Kind { NewText, RecoveryCopy };

  TemporaryFile(const std::wstring& target, Kind kind) : handle_(INVALID_HANDLE_VALUE) {
    const bool copy = kind == Kind::RecoveryCopy;
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = FolderPrefix(target) +
              leftovers::TemporaryName<wchar_t>(FileNameOf(target), ::GetCurrentProcessId(), RandomSuffix());
      handle_.reset(System().CreateFileW(path_.c_str(), copy ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE,
                                         copy ? FILE_SHARE_DELETE : 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL));
      error_ = handle_.valid() ? ERROR_SUCCESS : ::GetLastError();
      if (handle_.valid() || (error_ != ERROR_FILE_EXISTS && error_ != ERROR_ALREADY_EXISTS)) break;
    }
    created_ = handle_.valid();
    deletedWhileOpen_ = copy;
  }
  ~TemporaryFile() { discard(); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool valid() const { return handle_.valid(); }
  DWORD error() const { return error_; }
  HANDLE handle() const { return handle_.get(); }
  const std::wstring& path() const { return path_; }
  void close() { handle_.close(); }
  // It took the target's name, or it must stay: either way it is not ours to delete.
  void keep() { created_ = false; }
  // It was renamed and is still ours to delete under its new name.
  void renamedTo(const std::wstring& path) { path_ = path; }
  // True when no file of ours is left.
  bool discard() {
    if (!deletedWhileOpen_) handle_.close();
    // A file left here would be taken for a leftover; a second try gets round a passing failure.
    const bool gone = !created_ || System().DeleteFileW(path_.c_str()) || System().DeleteFileW(path_.c_str());
    handle_.close();
    created_ = false;
    return gone;
  }

 private:
  std::wstring path_;
  Handle handle_;
  DWORD error_ = ERROR_SUCCESS;
  bool created_ = false;
  bool deletedWhileOpen_ = false;
};

// A byte far past the end of any copy: its writer holds it locked for as long
// as the copy has its name, and the system drops the lock when the writer
// ends however it ends. A lock on the content itself would keep others from
// reading it.
constexpr DWORD kLivenessLockHigh = 0x100;

bool LockLiveness(HANDLE handle) {
  OVERLAPPED at{};
  at.OffsetHigh = kLivenessLockHigh;
  return System().LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 1, 0, &at);
}

leftovers::FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& information) {
  return {information.dwVolumeSerialNumber,
          (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

// A file's name as the bytes a copy records it by.
std::string NameBytes(std::wstring_view name) {
  return std::string(reinterpret_cast<const char*>(name.data()), name.size() * sizeof(wchar_t));
}

// A leftover of ours found beside the target: a regular file with no other
// name, opened without following links, that nobody else has open, locked
// for us alone. Holding the lock proves its writer gone. Invalid when any of
// that fails, which leaves the file alone.
class ClaimedLeftover {
 public:
  explicit ClaimedLeftover(const std::wstring& path)
      : path_(path),
        handle_(System().CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT)) {
    if (!handle_.valid()) return;
    BY_HANDLE_FILE_INFORMATION information{};
    if (System().GetFileType(handle_.get()) != FILE_TYPE_DISK ||
        !System().GetFileInformationByHandle(handle_.get(), &information) ||
        (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
        information.nNumberOfLinks != 1 || information.nFileSizeHigh != 0 ||
        information.nFileSizeLow > leftovers::kMaxCopyBytes || !LockLiveness(handle_.get())) {
      handle_.close();
    }
  }

  bool valid() const { return handle_.valid(); }
  std::optional<std::string> read() const {
    std::string content;
    if (!ReadAll(handle_.get(), content) || content.size() > leftovers::kMaxCopyBytes) return std::nullopt;
    return content;
  }
  // Removes the name while the lock is still held.
  void remove() const { System().DeleteFileW(path_.c_str()); }

 private:
  std::wstring path_;
  Handle handle_;
};

// The names in the target's folder that claim to be leftovers of its saves.
std::vector<std::pair<std::wstring, leftovers::ParsedName>> LeftoverNames(const std::wstring& target) {
  const std::wstring folder = FolderPrefix(target);
  const std::wstring prefix = LeftoverPrefix(target);
  std::vector<std::wstring> names;
  std::vector<std::pair<std::wstring, leftovers::ParsedName>> found;
  if (!System().FindFileNames((folder + prefix + L"*").c_str(), names)) return found;
  for (const std::wstring& name : names) {
    if (const auto parsed = leftovers::ParseName<wchar_t>(name, prefix)) found.emplace_back(folder + name, *parsed);
  }
  return found;
}

// Puts the old text back over the file and cuts it there, as the copy's rule
// expects: a file shorter than the old text first gets the old text's end
// back after it, then the whole old text goes from the start.
bool PutOldTextBack(HANDLE file, std::string_view old) {
  LARGE_INTEGER size{};
  if (!System().GetFileSizeEx(file, &size)) return false;
  const auto length = static_cast<std::size_t>(size.QuadPart);
  if (length < old.size() && !(SeekTo(file, length) && WriteAll(file, old.substr(length)))) return false;
  return WriteFromStart(file, old) && System().FlushFileBuffers(file);
}

// What to do with a copy of ours whose writer is gone. The old text goes back
// only over what the killed write left; a copy that can never apply again
// goes. Returns whether the copy may go.
bool SettleCopy(const leftovers::RecoveryCopy& copy, const std::wstring& target) {
  // Shared with nobody, as an in-place write holds it.
  Handle file(
      System().CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
  if (!file.valid())
    file.reset(System().CreateFileW(target.c_str(), GENERIC_READ, 0, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
  BY_HANDLE_FILE_INFORMATION information{};
  if (!file.valid() || !System().GetFileInformationByHandle(file.get(), &information)) return false;
  // Another file took the name since (a save by rename, say): the copy is not its.
  if (IdentityOf(information) != copy.file) return true;
  std::string content;
  if (!ReadAll(file.get(), content)) return false;
  if (leftovers::Compare(content, copy.before, copy.after) != leftovers::Since::Torn) return true;
  // A put-back that is stopped midway leaves a file this same rule recognises.
  return PutOldTextBack(file.get(), copy.before);
}

// Settles what saves of the file left beside it, where their writer is
// gone. At a read, a copy of an in-place write puts the old text back where
// the file still holds exactly what that killed write left; a copy that can
// never apply again goes. After a save the file holds the newest text, which
// no older copy may undo: every copy for it goes, and so do temporary files.
// Anything that is not ours, or not for this file, stays untouched.
void SettleLeftovers(const std::wstring& target, bool afterSave) {
  const std::string fileName = NameBytes(FileNameOf(target));
  for (const auto& [path, parsed] : LeftoverNames(target)) {
    if (!parsed.recoveryCopy) {
      // A temporary file holds nothing to prove; a writer that still runs
      // under this id keeps it.
      if (afterSave && parsed.processId != ::GetCurrentProcessId() && !System().IsProcessRunning(parsed.processId)) {
        System().DeleteFileW(path.c_str());
      }
      continue;
    }
    const ClaimedLeftover claimed(path);
    const auto content = claimed.valid() ? claimed.read() : std::nullopt;
    const auto copy = content ? leftovers::Decode(*content) : std::nullopt;
    if (copy && copy->fileName == fileName && (afterSave || SettleCopy(*copy, target))) claimed.remove();
  }
}

// An in-place write of the file that was killed left the copy of its old text.
void RecoverKilledInPlaceWrites(const std::wstring& path) {
  Handle file(System().CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
  if (!file.valid()) return;
  const auto target = FinalPath(file.get());
  file.close();
  if (target) SettleLeftovers(*target, false);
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
std::unique_ptr<TemporaryFile> KeepRecoveryCopy(const std::string& name, const std::wstring& path, HANDLE file,
                                                std::string_view old, std::string_view bytes) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!System().GetFileInformationByHandle(file, &information)) ThrowRefused(name, ::GetLastError());
  const std::string fileName = NameBytes(FileNameOf(path));
  auto copy = std::make_unique<TemporaryFile>(path, TemporaryFile::Kind::RecoveryCopy);
  if (!copy->valid()) {
    if (IsClosedFolder(copy->error())) return nullptr;
    ThrowRefused(name, copy->error());
  }
  if (!LockLiveness(copy->handle())) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION) return nullptr;
    ThrowRefused(name, error);
  }
  const leftovers::RecoveryCopy content{fileName, IdentityOf(information), old, bytes};
  if (!WriteAll(copy->handle(), leftovers::Header(content)) || !WriteAll(copy->handle(), fileName) ||
      !WriteAll(copy->handle(), old) || !WriteAll(copy->handle(), bytes) ||
      !System().FlushFileBuffers(copy->handle())) {
    throw EWriteError();
  }
  const std::wstring recoveryName = leftovers::RecoveryCopyName<wchar_t>(copy->path());
  if (!System().MoveFileExW(copy->path().c_str(), recoveryName.c_str(), MOVEFILE_WRITE_THROUGH)) {
    ThrowRefused(name, ::GetLastError());
  }
  copy->renamedTo(recoveryName);
  return copy;
}

// Opens the existing file for a save, shared with nobody. A scanner or an
// indexer that has it open refuses that for a moment, as it refuses the
// rename: retried as the rename is.
HANDLE OpenForSaving(const std::wstring& path, DWORD access) {
  for (int attempt = 1;; ++attempt) {
    const HANDLE handle = System().CreateFileW(path.c_str(), access, 0, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    const DWORD error = ::GetLastError();
    if (handle != INVALID_HANDLE_VALUE || (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) ||
        attempt == kRenameAttempts) {
      return handle;
    }
    System().Sleep(kRenameRetryMilliseconds);
  }
}

// Rewrites the existing file through its own handle, for when replacing it
// would change what the user sees of it (several hard links, a folder that
// takes no new files, a link or an owner that a new file cannot keep). The
// handle shares nothing, so no other program reads or writes the file
// meanwhile; a failure writes the old bytes back. Where the folder takes new
// files, a copy of the old text stays beside the file until the new text is
// on the disk, so that a kill in the middle loses nothing either.
void WriteInPlace(const std::string& name, const std::wstring& path, std::string_view bytes) {
  bool canRestore = true;
  Handle file(OpenForSaving(path, GENERIC_READ | GENERIC_WRITE));
  if (!file.valid()) {
    canRestore = false;
    file.reset(System().CreateFileW(path.c_str(), GENERIC_WRITE, 0, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
  }
  if (!file.valid()) ThrowRefused(name, ::GetLastError());

  std::string old;
  if (canRestore && !ReadAll(file.get(), old)) canRestore = false;
  const auto copy = canRestore ? KeepRecoveryCopy(name, path, file.get(), old, bytes) : nullptr;
  const auto putBack = [&] { return canRestore && PutOldTextBack(file.get(), old); };
  if (!WriteFromStart(file.get(), bytes) || !System().FlushFileBuffers(file.get())) {
    // Not put back: the copy stays for the next read to do it.
    if (!putBack() && copy) copy->keep();
    throw EWriteError();
  }
  // A copy that cannot go harms nothing: the file now holds its new text
  // whole, which the next read recognises, and removes the copy then.
  if (copy) copy->discard();
  SettleLeftovers(path, true);
}

// A file's owner and access list as a self-relative descriptor; an empty one
// where the file system keeps no security, nullopt when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadSecurity(const std::wstring& path) {
  DWORD needed = 0;
  if (!System().GetFileSecurityW(path.c_str(), kCarriedSecurity, nullptr, 0, &needed)) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION) return std::vector<std::uint8_t>{};
    if (error != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
  }
  std::vector<std::uint8_t> descriptor(needed);
  if (!System().GetFileSecurityW(path.c_str(), kCarriedSecurity, descriptor.data(), needed, &needed)) {
    return std::nullopt;
  }
  return descriptor;
}

// Gives the new file the old one's owner and access list. False when they
// cannot be carried (another owner, no right to read them): the caller writes
// in place instead. One the new file already has is left alone: under Wine
// setting it would also rewrite the Unix mode bits, less exactly.
bool CarrySecurity(const std::wstring& from, const std::wstring& to) {
  auto old = ReadSecurity(from);
  if (!old) return false;
  if (old->empty() || ReadSecurity(to) == old) return true;
  return System().SetFileSecurityW(to.c_str(), kCarriedSecurity, old->data());
}

bool IsTransientRefusal(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}

// The name holds nothing: the file is gone.
bool IsMissing(const std::wstring& path) {
  if (System().GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  const DWORD error = ::GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

struct Target {
  std::wstring path;
  bool exists = false;
  BY_HANDLE_FILE_INFORMATION information{};
};

enum class Replaced { Done, InPlaceInstead };

// Writes the new text into a temporary file beside the target, gives it what
// the user sees of the old one, and renames it over the target in one step:
// at every moment the target's name holds the old or the new text whole.
Replaced ReplaceByRename(const std::string& name, const Target& target, std::string_view bytes) {
  TemporaryFile temporary(target.path, TemporaryFile::Kind::NewText);
  if (!temporary.valid()) {
    const DWORD error = temporary.error();
    // The folder takes no new files but the file itself takes writes.
    if (target.exists && IsClosedFolder(error)) return Replaced::InPlaceInstead;
    ThrowRefused(name, error);
  }
  if (!WriteAll(temporary.handle(), bytes) || !System().FlushFileBuffers(temporary.handle())) throw EWriteError();
  // The creation time is a detail Explorer shows; the save does not hinge on it.
  if (target.exists) System().SetFileTime(temporary.handle(), &target.information.ftCreationTime);
  temporary.close();
  if (target.exists) {
    const DWORD kept = target.information.dwFileAttributes & kKeptAttributes;
    if (!CarrySecurity(target.path, temporary.path()) ||
        (kept != 0 && !System().SetFileAttributesW(temporary.path().c_str(), kept))) {
      temporary.discard();
      return Replaced::InPlaceInstead;
    }
  }

  DWORD error = ERROR_SUCCESS;
  for (int attempt = 1;; ++attempt) {
    if (System().MoveFileExW(temporary.path().c_str(), target.path.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      temporary.keep();
      SettleLeftovers(target.path, true);
      return Replaced::Done;
    }
    error = ::GetLastError();
    if (!IsTransientRefusal(error) || attempt == kRenameAttempts) break;
    System().Sleep(kRenameRetryMilliseconds);
  }
  // Refused: the old text normally still holds the name. Where a rename that
  // is not one step (a file system filter, a network redirector) lost the old
  // file on the way, the new text takes the empty name; failing that it stays
  // where it is, never deleted while the name holds nothing.
  if (target.exists && IsMissing(target.path)) {
    if (System().MoveFileExW(temporary.path().c_str(), target.path.c_str(), MOVEFILE_WRITE_THROUGH)) {
      temporary.keep();
      return Replaced::Done;
    }
    temporary.keep();
  }
  // The old text still holds the name, which may not be replaced (no right to
  // delete the file, say) but may be written: in place then, as on Linux. The
  // in-place write takes the file for itself alone, so a file another program
  // holds stays as it is and the save fails.
  if (target.exists && error == ERROR_ACCESS_DENIED && !IsMissing(target.path)) {
    temporary.discard();
    return Replaced::InPlaceInstead;
  }
  ThrowRefused(name, error);
}

}  // namespace

bool IsExistingFile(const std::string& name) {
  const auto path = WidePath(name);
  if (!path) return false;
  const DWORD attributes = System().GetFileAttributesW(path->c_str());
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
  RecoverKilledInPlaceWrites(*path);
  // Others may go on reading meanwhile, but a file someone is writing cannot
  // be opened, and nobody can start writing it while it is read.
  Handle file(System().CreateFileW(path->c_str(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
  if (!file.valid() || System().GetFileType(file.get()) != FILE_TYPE_DISK) throw EFOpenError(name);
  std::string content;
  LARGE_INTEGER size{};
  if (System().GetFileSizeEx(file.get(), &size)) content.reserve(static_cast<std::size_t>(size.QuadPart));
  if (!ReadAll(file.get(), content)) throw EFOpenError(name);
  return content;
}

void ReplaceFileContent(const std::string& name, std::string_view bytes) {
  const auto path = WidePath(name);
  if (!path) throw EFCreateError(name);

  Target target{*path};
  const DWORD attributes = System().GetFileAttributesW(path->c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // Only a missing file is created; a folder that cannot be searched is no "missing".
    if (const DWORD error = ::GetLastError(); error != ERROR_FILE_NOT_FOUND) ThrowRefused(name, error);
  } else {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) throw EFCreateError(name);
    // Opening it for writing with no sharing is refused while another program
    // has it open, or when it may not be written (a dangling link too): then
    // nothing changes. The open follows links to the file itself.
    Handle probe(OpenForSaving(*path, GENERIC_WRITE));
    if (!probe.valid()) ThrowRefused(name, ::GetLastError());
    if (!System().GetFileInformationByHandle(probe.get(), &target.information)) ThrowRefused(name, ::GetLastError());
    const auto final = FinalPath(probe.get());
    probe.close();
    if (target.information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) {
      throw EFCreateError(name);
    }
    // A link whose file cannot be named is written through, keeping the link.
    if (!final && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return WriteInPlace(name, *path, bytes);
    if (final) target.path = *final;
    target.exists = true;
    // Replacing would part the file from its other names.
    if (target.information.nNumberOfLinks > 1) return WriteInPlace(name, target.path, bytes);
  }
  if (ReplaceByRename(name, target, bytes) == Replaced::InPlaceInstead) WriteInPlace(name, target.path, bytes);
}

}  // namespace platform

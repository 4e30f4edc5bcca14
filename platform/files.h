#pragma once
// Whole-file access. Names are passed exactly as the caller got them and appear
// that way in every error message.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// True when name denotes an existing regular file; false when nothing of that
// name exists (ENOENT, ENOTDIR) or it is a directory. Throws EFOpenError when
// the look-up fails in any other way (a folder that cannot be searched, an I/O
// error, a link loop) and for anything else that exists (a FIFO, a device, a
// socket): such a name must never read as an empty file.
bool IsExistingFile(const std::string& name);

// The file's whole content. Throws EFOpenError when it cannot be read.
std::string ReadWholeFile(const std::string& name);

// Where the symbolic link path points; nullopt (errno set) when that cannot be read.
std::optional<std::string> ReadSymbolicLink(const std::string& path);

// Replaces the file's content with bytes, creating the file when it is missing.
// Crash-safe: on any failure the old file stays complete and byte-identical.
// The new file keeps the old one's mode, owner, ACL and extended attributes.
// (A file with several hard links, of another owner, with attributes that
// cannot be carried, or in a folder we cannot write is rewritten in place, under
// an exclusive flock, to keep what the user sees of it: failures still restore
// it, but a crash in the middle of that write may not.) A file-size limit is the
// write error, never a signal.
// Throws EFCreateError (cannot create or replace) or EWriteError (disk full, I/O).
void ReplaceFileContent(const std::string& name, std::string_view bytes);

}  // namespace platform

#pragma once
// Whole-file access. Names are passed exactly as the caller got them and appear
// that way in every error message.

#include <string>
#include <string_view>

namespace platform {

// True when name denotes an existing file that is not a directory.
bool IsExistingFile(const std::string& name);

// The file's whole content. Throws EFOpenError when it cannot be read.
std::string ReadWholeFile(const std::string& name);

// Replaces the file's content with bytes, creating the file when it is missing.
// Crash-safe: on any failure the old file stays complete and byte-identical.
// (A file with several hard links, of another owner, or in a folder we cannot
// write is rewritten in place to keep what the user sees of it: failures still
// restore it, but a crash in the middle of that write may not.)
// Throws EFCreateError (cannot create or replace) or EWriteError (disk full, I/O).
void ReplaceFileContent(const std::string& name, std::string_view bytes);

}  // namespace platform

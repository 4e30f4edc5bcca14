#pragma once
// What a save leaves beside the file it writes, on every system: the names of
// its temporary files and of the copy kept during an in-place write, and what
// that copy holds. Pure functions: the file layers of both systems read and
// write the files themselves.
//
// A name found in the folder is only a claim. The copy's content says which
// file it was made for and what the interrupted write was putting there, so
// that a later start can prove that the file is still exactly what that write
// left before it puts anything back.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::leftovers {

// Keeps a leftover's name within the 255 characters of a file name however
// long the saved file's name is.
inline constexpr std::size_t kMaxNameStem = 200;
inline constexpr std::size_t kRandomLength = 12;

// Every leftover of a save of the file named fileName (no folder) starts with
// ".<fileName, cut to 200 characters>.". The cut makes the prefix a claim only:
// two long names may share it.
template <typename Char>
std::basic_string<Char> NamePrefix(std::basic_string_view<Char> fileName);

// A temporary file is "<prefix><process id>-<12 letters or digits>"; the copy
// kept during an in-place write adds ".old".
template <typename Char>
std::basic_string<Char> TemporaryName(std::basic_string_view<Char> fileName, std::uint32_t processId,
                                      std::basic_string_view<Char> random);
template <typename Char>
std::basic_string<Char> RecoveryCopyName(std::basic_string_view<Char> temporaryName);

struct ParsedName {
  std::uint32_t processId;
  bool recoveryCopy;
};
// What a name in the folder claims to be, given the prefix of the file saved
// there; nullopt for any name no save of that file gives.
template <typename Char>
std::optional<ParsedName> ParseName(std::basic_string_view<Char> name, std::basic_string_view<Char> prefix);

// The file a copy was made for, as the system tells one file from another
// (device and inode; volume serial and file index).
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The copy of an in-place write: the name of the file it is for (the bytes the
// system names it with), that file's identity, the text the file held before
// the write and the text the write puts there.
struct RecoveryCopy {
  std::string_view fileName;
  FileIdentity file;
  std::string_view before;
  std::string_view after;
};

// A copy is Header(copy) followed by fileName, before and after. The header
// holds a mark, the lengths, the identity and a checksum over all of it, so
// that a file that merely carries a copy's name is never taken for one.
std::string Header(const RecoveryCopy& copy);

// The copy that bytes hold; nullopt when they are not a whole, intact copy.
// The views point into bytes.
std::optional<RecoveryCopy> Decode(std::string_view bytes);

// The most bytes a copy may have: anything larger is not read at all.
inline constexpr std::uint64_t kMaxCopyBytes = std::uint64_t{1} << 30;

// What the file holds now compared with a copy whose writer is gone.
enum class Since {
  Unwritten,  // the text from before the write: nothing to do
  Written,    // the write's whole text: it finished, nothing to do
  Torn,       // what the write (or a put-back of the old text) leaves when it stops midway: the old text goes back
  Changed,    // anything else: somebody wrote the file since, and it is left alone
};
// A write, and a put-back of the old text after a failed write, both go from
// the start of the file and cut it at the end, so a stop at any moment leaves
// the old text in which one stretch holds the new text's bytes at the same
// offsets (and the file is longer than the old text only by the new text's
// bytes). A put-back over a file shorter than the old text (a finished write
// of a shorter text) first writes the old text's end after it: stopped there,
// it leaves the whole new text followed by the start of that end. Nothing else
// is taken for torn.
Since Compare(std::string_view file, std::string_view before, std::string_view after);

}  // namespace platform::leftovers

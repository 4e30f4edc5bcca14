#pragma once
// An ordered list of text lines, read from and written to files whole.
// Lines are bytes in the configuration text's code page.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace config {

class LineList {
 public:
  std::size_t Count() const;
  // A view into the list's storage, valid until the list next changes.
  std::string_view Line(std::size_t index) const;
  void Append(std::string_view line);
  void Replace(std::size_t index, std::string_view line);
  // Room for this many more lines of this many bytes in all, so that
  // appending them moves nothing already in the list.
  void Reserve(std::size_t lines, std::size_t bytes);

  // Splits text into lines: NUL ends the text; CR LF, a lone CR and a lone LF
  // each end a line; a break at the very end adds no empty line. A leading
  // UTF-8 byte-order mark is set aside (see ByteOrderMark).
  void SetText(std::string_view text);
  // The lines joined, each followed by CR LF, after the byte-order mark if any.
  std::string Text() const;

  // The file's lines, replacing the list's content. Throws platform::EFOpenError.
  void ReadLines(const std::string& fileName);
  // Replaces the file by Text(). Throws platform::EFCreateError or EWriteError.
  void WriteLines(const std::string& fileName) const;

  // The UTF-8 byte-order mark read before the first line, written back before it.
  bool HasByteOrderMark() const;
  void SetByteOrderMark(bool present);

 private:
  friend void ApplyEntrySpacing(LineList& lines);

  struct Span {
    std::size_t offset;
    std::size_t length;
  };

  static std::size_t EndOf(const Span& span) { return span.offset + span.length + 2; }
  void SplitStorage();
  // The lines with their CR LF, when they lie in order in storage_.
  std::string_view Joined() const;

  // Every line's bytes live in this one buffer, each followed by CR LF;
  // replaced lines leave their old bytes behind, which costs less than a
  // string per line.
  std::string storage_;
  std::vector<Span> lines_;
  // True while the lines lie one after the other in storage_, each followed
  // by CR LF: the joined text is then already there.
  bool contiguous_ = true;
  bool byteOrderMark_ = false;
};

// Puts " = " in place of the first "=" of every line that holds one; section
// headers ("[" first, "]" last) stay as they are.
void ApplyEntrySpacing(LineList& lines);

// True for a line shaped like a section header: "[" first and "]" last.
inline bool IsHeaderShaped(std::string_view line) {
  return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// The UTF-8 byte-order mark; text that starts with it keeps it apart from its lines.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The text up to its first NUL byte, which ends configuration text.
inline std::string_view CutAtNul(std::string_view text) {
  if (text.empty()) return text;
  const void* nul = std::memchr(text.data(), '\0', text.size());
  return nul ? text.substr(0, static_cast<const char*>(nul) - text.data()) : text;
}

// Walks text (already cut at its NUL) line by line as SetText splits it. The
// next CR and LF are each searched once and remembered, so text with only one
// kind of line break stays linear.
class LineScanner {
 public:
  explicit LineScanner(std::string_view text)
      : pos_(text.data()), end_(text.data() + text.size()) {
    nextCr_ = Find('\r');
    nextLf_ = Find('\n');
  }

  bool Next(std::string_view& line) {
    if (pos_ == end_) return false;
    if (nextCr_ < pos_) nextCr_ = Find('\r');
    if (nextLf_ < pos_) nextLf_ = Find('\n');
    const char* stop = nextCr_ < nextLf_ ? nextCr_ : nextLf_;
    line = std::string_view(pos_, static_cast<std::size_t>(stop - pos_));
    pos_ = stop;
    // One CR, then one LF: CR LF is one break, LF CR is two.
    if (pos_ != end_ && *pos_ == '\r') ++pos_;
    if (pos_ != end_ && *pos_ == '\n') ++pos_;
    return true;
  }

 private:
  const char* Find(char byte) const {
    if (pos_ == end_) return end_;
    const void* at = std::memchr(pos_, byte, static_cast<std::size_t>(end_ - pos_));
    return at ? static_cast<const char*>(at) : end_;
  }

  const char* pos_;
  const char* end_;
  const char* nextCr_;
  const char* nextLf_;
};

}  // namespace config

#pragma once
// An ordered list of text lines, read from and written to files whole.
// Lines are bytes in the configuration text's code page.

#include <cstddef>
#include <string>
#include <string_view>

namespace config {

class LineList {
 public:
  std::size_t Count() const;
  std::string_view Line(std::size_t index) const;
  void Append(std::string_view line);
  void Replace(std::size_t index, std::string_view line);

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
};

// Puts " = " in place of the first "=" of every line that holds one; section
// headers ("[" first, "]" last) stay as they are.
void ApplyEntrySpacing(LineList& lines);

}  // namespace config

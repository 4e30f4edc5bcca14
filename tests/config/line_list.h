#pragma once
// The file format's line list, for the suites: an ordered list of lines read
// from and written to files whole, and the entry spacing pass. The program
// writes a document's forms straight from the document; the suites make the
// same bytes the long way, through this list, and hold the document to them.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/text_lines.h"
#include "platform/files.h"

namespace config_test {

class LineList {
 public:
  std::size_t Count() const { return lines_.size(); }
  // Throws std::out_of_range past the last line.
  std::string_view Line(std::size_t index) const { return lines_.at(index); }
  void Append(std::string_view line) {
    std::string copy(line);  // line may view a line of this list
    lines_.push_back(std::move(copy));
  }
  void Replace(std::size_t index, std::string_view line) { lines_.at(index) = std::string(line); }

  // Splits text into lines as a file is read, replacing the list's content;
  // a leading byte-order mark is set aside (see HasByteOrderMark).
  void SetText(std::string_view text) {
    lines_.clear();
    byteOrderMark_ = text.starts_with(config::kByteOrderMark);
    if (byteOrderMark_) text.remove_prefix(config::kByteOrderMark.size());
    config::LineScanner scanner(config::CutAtNul(text));
    std::string_view line;
    while (scanner.Next(line)) lines_.emplace_back(line);
  }
  // The lines joined, each followed by CR LF, after the byte-order mark if any.
  std::string Text() const {
    std::string text = byteOrderMark_ ? std::string(config::kByteOrderMark) : std::string();
    for (const std::string& line : lines_) text.append(line).append("\r\n");
    return text;
  }

  // Throws platform::EFOpenError, leaving the list as it was.
  void ReadLines(const std::string& fileName) { SetText(platform::ReadWholeFile(fileName)); }
  // Throws platform::EFCreateError or platform::EWriteError.
  void WriteLines(const std::string& fileName) const { platform::ReplaceFileContent(fileName, Text()); }

  bool HasByteOrderMark() const { return byteOrderMark_; }
  void SetByteOrderMark(bool present) { byteOrderMark_ = present; }

 private:
  std::vector<std::string> lines_;
  bool byteOrderMark_ = false;
};

// Puts " = " in place of the first "=" of every line that holds one; lines
// shaped like a section header ("[" first, "]" last) stay as they are.
inline void ApplyEntrySpacing(LineList& lines) {
  for (std::size_t i = 0; i < lines.Count(); ++i) {
    std::string line(lines.Line(i));
    const bool header = line.size() >= 2 && line.front() == '[' && line.back() == ']';
    const std::size_t equals = line.find('=');
    if (header || equals == std::string::npos) continue;
    line.replace(equals, 1, " = ");
    lines.Replace(i, line);
  }
}

}  // namespace config_test

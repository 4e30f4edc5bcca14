#pragma once
// How configuration text splits into lines: a NUL byte ends the text; CR LF,
// a lone CR and a lone LF each end a line; a break at the very end adds no
// empty line. A leading UTF-8 byte-order mark is not part of the first line.

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace config {

// The UTF-8 byte-order mark; text that starts with it keeps it apart from its lines.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The text up to its first NUL byte, which ends configuration text.
inline std::string_view CutAtNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// Walks text (already cut at its NUL) line by line. The next CR and LF are
// each searched once and remembered, so text with only one kind of line
// break stays linear.
class LineScanner {
 public:
  explicit LineScanner(std::string_view text) : text_(text), nextCr_(Find('\r')), nextLf_(Find('\n')) {}

  // The next line without its break; false after the last line.
  bool Next(std::string_view& line) {
    if (pos_ == text_.size()) return false;
    if (nextCr_ < pos_) nextCr_ = Find('\r');
    if (nextLf_ < pos_) nextLf_ = Find('\n');
    const std::size_t stop = std::min(nextCr_, nextLf_);
    line = text_.substr(pos_, stop - pos_);
    lineStart_ = pos_;
    lineEnd_ = pos_ = stop;
    // One CR, then one LF: CR LF is one break, LF CR is two.
    if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    return true;
  }

  // Where the line Next gave last starts in the text.
  std::size_t LineStart() const { return lineStart_; }
  // The break that ended the line Next gave last: empty at the end of the text.
  std::string_view Break() const { return text_.substr(lineEnd_, pos_ - lineEnd_); }
  // The text after that line and its break.
  std::string_view Rest() const { return text_.substr(pos_); }

 private:
  std::size_t Find(char byte) const { return std::min(text_.find(byte, pos_), text_.size()); }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t lineStart_ = 0;
  std::size_t lineEnd_ = 0;
  std::size_t nextCr_;
  std::size_t nextLf_;
};

}  // namespace config

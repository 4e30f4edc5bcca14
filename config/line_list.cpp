/*
 * Keeps a list of lines in one buffer, storage_, with a Span (offset, length) per line, each line
 * followed there by CR LF. SetText and ReadLines fill the buffer, and SplitStorage then derives
 * the spans and the byte-order-mark flag. Append and Replace only add bytes at the buffer's end.
 * contiguous_ records whether the spans lie in list order with nothing between them, so that Text
 * and WriteLines can use the buffer slice as it stands. ApplyEntrySpacing, a friend, rewrites the
 * buffer and the spans directly.
 */
#include "config/line_list.h"

#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/files.h"

namespace config {

std::size_t LineList::Count() const { return lines_.size(); }

std::string_view LineList::Line(std::size_t index) const {
  const Span& span = lines_.at(index);
  return std::string_view(storage_).substr(span.offset, span.length);
}

void LineList::Append(std::string_view line) {
  const std::size_t offset = storage_.size();
  // Contiguity is lost when the last line is not followed by its own CR LF. For example,
  // SetText("a\n") gives span {0,1} with EndOf 3, but the storage size is 2.
  if (contiguous_ && !lines_.empty() && offset != EndOf(lines_.back())) contiguous_ = false;
  storage_.append(line);  // safe when line views storage_ itself
  storage_.append("\r\n", 2);
  lines_.push_back({offset, line.size()});
}

void LineList::Replace(std::size_t index, std::string_view line) {
  if (index >= lines_.size()) throw std::out_of_range("LineList::Replace");
  // The old bytes stay in place and the new ones go at the end, so every other span's offset stays
  // valid. The list order then no longer matches the storage order.
  const std::size_t offset = storage_.size();
  storage_.append(line);
  storage_.append("\r\n", 2);
  lines_[index] = {offset, line.size()};
  contiguous_ = false;
}

void LineList::Reserve(std::size_t lines, std::size_t bytes) {
  // Both counts are added to what is already held.
  lines_.reserve(lines_.size() + lines);
  storage_.reserve(storage_.size() + bytes);
}

void LineList::SetText(std::string_view text) {
  storage_.assign(text);
  SplitStorage();
}

void LineList::ReadLines(const std::string& fileName) {
  storage_ = platform::ReadWholeFile(fileName);
  SplitStorage();
}

void LineList::SplitStorage() {
  lines_.clear();
  std::string_view text = storage_;
  // The mark's bytes stay in storage_, and spans simply start after them.
  byteOrderMark_ = text.starts_with(kByteOrderMark);
  if (byteOrderMark_) text.remove_prefix(kByteOrderMark.size());
  // Bytes after the NUL stay in storage_ but no span covers them.
  text = CutAtNul(text);
  // A text of CR LF lines, the last one ended too, is already its Text().
  contiguous_ = true;
  LineScanner scanner(text);
  std::string_view line;
  while (scanner.Next(line)) {
    // The scanner views storage_ itself, so a pointer difference gives the offset.
    const std::size_t offset = static_cast<std::size_t>(line.data() - storage_.data());
    if (contiguous_ && !lines_.empty() && offset != EndOf(lines_.back())) contiguous_ = false;
    lines_.push_back({offset, line.size()});
    // A lone CR, a lone LF or the end of the text breaks contiguity. For example, "a\nb\r\n" gives
    // "\nb" after "a".
    if (std::string_view(storage_).substr(offset + line.size(), 2) != "\r\n") contiguous_ = false;
  }
}

std::string_view LineList::Joined() const {
  if (lines_.empty()) return {};
  // This excludes the byte-order mark and anything after the last CR LF.
  return std::string_view(storage_).substr(lines_.front().offset, EndOf(lines_.back()) - lines_.front().offset);
}

std::string LineList::Text() const {
  std::string text;
  if (contiguous_) {
    text.reserve((byteOrderMark_ ? kByteOrderMark.size() : 0) + Joined().size());
    if (byteOrderMark_) text.append(kByteOrderMark);
    text.append(Joined());
    return text;
  }
  std::size_t size = byteOrderMark_ ? kByteOrderMark.size() : 0;
  // Each line adds 2 bytes for its CR LF.
  for (const Span& span : lines_) size += span.length + 2;
  text.reserve(size);
  if (byteOrderMark_) text.append(kByteOrderMark);
  for (const Span& span : lines_) {
    text.append(storage_, span.offset, span.length);
    text.append("\r\n", 2);
  }
  return text;
}

void LineList::WriteLines(const std::string& fileName) const {
  // Without a mark, the buffer slice is written as a view, with no copy.
  if (contiguous_ && !byteOrderMark_) {
    platform::ReplaceFileContent(fileName, Joined());
  } else {
    platform::ReplaceFileContent(fileName, Text());
  }
}

bool LineList::HasByteOrderMark() const { return byteOrderMark_; }

void LineList::SetByteOrderMark(bool present) { byteOrderMark_ = present; }

namespace {

// Where a line's first "=" is, when the entry spacing pass respaces it.
std::size_t EqualsToRespace(std::string_view line) {
  // Headers keep their "=": respacing one would rename its section at every save.
  if (IsHeaderShaped(line)) return std::string_view::npos;
  return line.find('=');
}

}  // namespace

void ApplyEntrySpacing(LineList& lines) {
  using Span = LineList::Span;
  if (!lines.contiguous_) {
    // Lines scattered by Replace: one new buffer, laid out in order.
    std::size_t size = 0;
    // Each line reserves 2 extra bytes for the inserted spaces and 2 for CR LF.
    for (const Span& span : lines.lines_) size += span.length + 4;
    std::string respaced;
    respaced.reserve(size);
    for (Span& span : lines.lines_) {
      const std::string_view line = std::string_view(lines.storage_).substr(span.offset, span.length);
      const std::size_t offset = respaced.size();
      const std::size_t equals = EqualsToRespace(line);
      if (equals == std::string_view::npos) {
        respaced.append(line);
      } else {
        respaced.append(line.substr(0, equals)).append(" = ").append(line.substr(equals + 1));
      }
      // The length covers the added spaces but not CR LF.
      span = {offset, respaced.size() - offset};
      respaced.append("\r\n", 2);
    }
    // Bytes left behind by Replace are dropped here.
    lines.storage_ = std::move(respaced);
    lines.contiguous_ = true;
    return;
  }

  // Lines in order: widen them in place, from the last to the first, so that
  // each moves right into room that no unmoved line still needs.
  std::size_t respacedCount = 0;
  for (const Span& span : lines.lines_) {
    if (EqualsToRespace(std::string_view(lines.storage_).substr(span.offset, span.length)) != std::string_view::npos) {
      ++respacedCount;
    }
  }
  if (respacedCount == 0) return;
  const std::size_t end = LineList::EndOf(lines.lines_.back());
  // Each respaced line grows by 2 ("=" becomes " = "), so the last line's start moves right by
  // twice the count. The resize overwrites or drops any bytes past the last CR LF.
  std::size_t shift = 2 * respacedCount;
  lines.storage_.resize(end + shift);
  char* const bytes = lines.storage_.data();
  for (std::size_t i = lines.lines_.size(); i-- > 0;) {
    Span& span = lines.lines_[i];
    const std::size_t from = span.offset;
    const std::size_t equals = EqualsToRespace(std::string_view(bytes + from, span.length));
    if (equals == std::string_view::npos) {
      std::memmove(bytes + from + shift, bytes + from, span.length + 2);
      span.offset = from + shift;
      continue;
    }
    // The line's own growth sits inside it, so its start moves only by the growth of the lines
    // before it. For "a=1\r\nb=2\r\n", shift starts at 4; "b=2" moves from 5 to 7 and "a=1" stays
    // at 0.
    shift -= 2;
    const std::size_t to = from + shift;
    // Parts are placed from the back to the front, since the tail moves by shift + 2 and the head
    // by shift. This way no source byte is overwritten before it is copied.
    std::memcpy(bytes + to + span.length + 2, "\r\n", 2);
    std::memmove(bytes + to + equals + 3, bytes + from + equals + 1, span.length - equals - 1);
    std::memcpy(bytes + to + equals, " = ", 3);
    std::memmove(bytes + to, bytes + from, equals);
    span = {to, span.length + 2};
  }
}

}  // namespace config

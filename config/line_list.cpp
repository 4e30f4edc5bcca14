#include "config/line_list.h"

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
  storage_.append(line);  // safe when line views storage_ itself
  lines_.push_back({offset, line.size()});
}

void LineList::Replace(std::size_t index, std::string_view line) {
  if (index >= lines_.size()) throw std::out_of_range("LineList::Replace");
  const std::size_t offset = storage_.size();
  storage_.append(line);
  lines_[index] = {offset, line.size()};
}

void LineList::Reserve(std::size_t lines, std::size_t bytes) {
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
  byteOrderMark_ = text.starts_with(kByteOrderMark);
  if (byteOrderMark_) text.remove_prefix(kByteOrderMark.size());
  text = CutAtNul(text);
  LineScanner scanner(text);
  std::string_view line;
  while (scanner.Next(line)) {
    lines_.push_back({static_cast<std::size_t>(line.data() - storage_.data()), line.size()});
  }
}

std::string LineList::Text() const {
  std::size_t size = byteOrderMark_ ? kByteOrderMark.size() : 0;
  for (const Span& span : lines_) size += span.length + 2;
  std::string text;
  text.reserve(size);
  if (byteOrderMark_) text.append(kByteOrderMark);
  for (const Span& span : lines_) {
    text.append(storage_, span.offset, span.length);
    text.append("\r\n", 2);
  }
  return text;
}

void LineList::WriteLines(const std::string& fileName) const {
  platform::ReplaceFileContent(fileName, Text());
}

bool LineList::HasByteOrderMark() const { return byteOrderMark_; }

void LineList::SetByteOrderMark(bool present) { byteOrderMark_ = present; }

void ApplyEntrySpacing(LineList& lines) {
  // One new buffer for all lines rather than a Replace (and a string) per line.
  std::size_t size = 0;
  for (const LineList::Span& span : lines.lines_) size += span.length + 2;
  std::string respaced;
  respaced.reserve(size);
  for (LineList::Span& span : lines.lines_) {
    const std::string_view line = std::string_view(lines.storage_).substr(span.offset, span.length);
    const std::size_t offset = respaced.size();
    const std::size_t equals = line.find('=');
    // Headers keep their "=": respacing one would rename its section at every save.
    if (equals == std::string_view::npos || IsHeaderShaped(line)) {
      respaced.append(line);
    } else {
      respaced.append(line.substr(0, equals)).append(" = ").append(line.substr(equals + 1));
    }
    span = {offset, respaced.size() - offset};
  }
  lines.storage_ = std::move(respaced);
}

}  // namespace config

#include "config/ini_document.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/codepage.h"
#include "platform/files.h"

namespace config {

namespace {

// Below these sizes a backward scan beats building an index.
constexpr std::size_t kScannedSections = 8;
constexpr std::size_t kScannedLines = 16;

bool IsBlank(char byte) { return static_cast<unsigned char>(byte) <= 0x20; }

char FoldAscii(char byte) { return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte; }

// Names that are equal after UpperCase are equal after folding every ASCII
// letter, whatever the lead bytes, so this hash never separates them.
std::size_t FoldHash(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;
  for (char byte : name) hash = (hash ^ static_cast<unsigned char>(FoldAscii(byte))) * 1099511628211ull;
  return static_cast<std::size_t>(hash ^ (hash >> 29));
}

bool SameName(std::string_view a, std::string_view b) { return platform::NamesEqual(a, b); }

std::size_t SlotCountFor(std::size_t entries) {
  std::size_t count = 16;
  while (count < entries * 2 + 2) count *= 2;
  return count;
}

// A stored line is its spaced form: name " = " value. Its name ends one byte
// before the first "=", its value starts two bytes after it.
bool SplitStored(std::string_view stored, std::string_view& name, std::string_view& value) {
  const std::size_t equals = stored.find('=');
  if (equals == std::string_view::npos) return false;
  name = stored.substr(0, equals - 1);
  value = stored.substr(equals + 2);
  return true;
}

void AppendPlain(std::string& out, std::string_view stored) {
  std::string_view name, value;
  if (!SplitStored(stored, name, value)) {
    out.append(stored);
    return;
  }
  out.append(name).append(1, '=').append(value);
}

void AppendSpaced(std::string& out, std::string_view stored) {
  // Lines shaped like a header are left unspaced, as ApplyEntrySpacing does.
  if (IsHeaderShaped(stored)) {
    AppendPlain(out, stored);
  } else {
    out.append(stored);
  }
}

// Writes the stored form of a text. Bytes that the stored form takes over
// unchanged, in the text's own order, are not copied piece by piece: such a
// run is copied whole when it ends. As long as the stored form is the text
// itself from its first byte on (a file in the spaced form), nothing is
// copied and no buffer is made: the text can then be kept as it is.
class StoredWriter {
 public:
  explicit StoredWriter(std::string_view text)
      : textSize_(text.size()), textEnd_(text.data() + text.size()), runBegin_(text.data()), runEnd_(text.data()) {}

  // True while the stored form is the text's first Size() bytes.
  bool Mirrors() const { return !buffer_; }
  std::size_t Size() const { return static_cast<std::size_t>((out_ - buffer_.get()) + (runEnd_ - runBegin_)); }

  // Bytes of the text.
  void Text(const char* from, const char* to) {
    if (from != runEnd_) {
      Flush();
      runBegin_ = from;
    }
    runEnd_ = to;
  }

  // Bytes of the stored form's own; the run goes on when the text has them next.
  template <std::size_t N>
  void Literal(const char (&bytes)[N]) {
    constexpr std::size_t size = N - 1;
    if (runEnd_ && static_cast<std::size_t>(textEnd_ - runEnd_) >= size && std::memcmp(runEnd_, bytes, size) == 0) {
      runEnd_ += size;
      return;
    }
    Flush();
    std::memcpy(out_, bytes, size);
    out_ += size;
  }

  // The stored form, once it is no longer the text itself.
  std::unique_ptr<char[]> Finish() {
    Flush();
    return std::move(buffer_);
  }

 private:
  void Flush() {
    if (!buffer_) {
      // A kept line of r bytes takes at most r + 4 bytes here (" = ", CR LF,
      // a header's empty line) and at least r + 1 in the text unless it is
      // the last, so 2.5 times the text bounds the stored form. Pages never
      // written are never touched.
      buffer_.reset(new char[textSize_ / 2 * 5 + 16]);
      out_ = buffer_.get();
    }
    if (runBegin_ != runEnd_) {
      std::memcpy(out_, runBegin_, static_cast<std::size_t>(runEnd_ - runBegin_));
      out_ += runEnd_ - runBegin_;
    }
    runBegin_ = runEnd_ = nullptr;
  }

  std::unique_ptr<char[]> buffer_;
  char* out_ = nullptr;
  const std::size_t textSize_;
  const char* const textEnd_;
  const char* runBegin_;
  const char* runEnd_;
};

}  // namespace

IniDocument::IniDocument(std::string fileName) : fileName_(std::move(fileName)) {}

IniDocument IniDocument::Open(const std::string& fileName) {
  IniDocument doc(fileName);
  if (fileName.empty() || !platform::IsExistingFile(fileName)) return doc;
  std::string text = platform::ReadWholeFile(fileName);
  doc.ParseText(text, &text);
  return doc;
}

IniDocument IniDocument::Parse(std::string_view text, std::string fileName) {
  IniDocument doc(std::move(fileName));
  doc.ParseText(text, nullptr);
  return doc;
}

const std::string& IniDocument::FileName() const { return fileName_; }

bool IniDocument::HasByteOrderMark() const { return byteOrderMark_; }

std::string_view IniDocument::View(Span span) const {
  if (span.offset & kAdded) return std::string_view(added_).substr(span.offset & ~kAdded, span.length);
  return std::string_view(text_.get() + span.offset, span.length);
}

IniDocument::Span IniDocument::AddBytes(std::string_view bytes) {
  const std::size_t offset = added_.size();
  added_.append(bytes);
  return {offset | kAdded, bytes.size()};
}

void IniDocument::ParseText(std::string_view text, std::string* owner) {
  // A byte-order mark is set aside, so that the first header is still seen.
  byteOrderMark_ = text.starts_with(kByteOrderMark);
  if (byteOrderMark_) text.remove_prefix(kByteOrderMark.size());
  text = CutAtNul(text);
  if (text.empty()) return;

  StoredWriter out(text);
  const auto closeSection = [&] {
    sections_.back().linesEnd = out.Size();
    out.Literal("\r\n");
  };

  LineScanner scanner(text);
  std::string_view raw;
  while (scanner.Next(raw)) {
    const char* begin = raw.data();
    const char* end = begin + raw.size();
    while (begin < end && IsBlank(*begin)) ++begin;
    while (end > begin && IsBlank(end[-1])) --end;

    // Empty and blank lines are not kept.
    if (begin == end) continue;
    // ";" first makes a comment; no other byte does.
    if (*begin == ';') continue;
    // "[name]" opens a new section, even when one of that name exists.
    if (end - begin >= 2 && *begin == '[' && end[-1] == ']') {
      if (!sections_.empty()) closeSection();
      const char* nameBegin = begin + 1;
      const char* nameEnd = end - 1;
      while (nameBegin < nameEnd && IsBlank(*nameBegin)) ++nameBegin;
      while (nameEnd > nameBegin && IsBlank(nameEnd[-1])) --nameEnd;
      out.Literal("[");
      Section section;
      section.name = {out.Size(), static_cast<std::size_t>(nameEnd - nameBegin)};
      out.Text(nameBegin, nameEnd);
      out.Literal("]\r\n");
      sections_.push_back(section);
      continue;
    }
    // Lines above the first header belong to no section.
    if (sections_.empty()) continue;

    const void* found = std::memchr(begin, '=', static_cast<std::size_t>(end - begin));
    if (found) {
      // An entry: the blanks beside its first "=" go, those inside stay.
      const char* equals = static_cast<const char*>(found);
      const char* nameEnd = equals;
      while (nameEnd > begin && IsBlank(nameEnd[-1])) --nameEnd;
      const char* value = equals + 1;
      while (value < end && IsBlank(*value)) ++value;
      out.Text(begin, nameEnd);
      out.Literal(" = ");
      out.Text(value, end);
    } else {
      // A line without "=" has no name but stays in its section.
      out.Text(begin, end);
    }
    out.Literal("\r\n");
    ++sections_.back().lineCount;
    ++scanBudget_;
  }
  if (!sections_.empty()) closeSection();
  scanBudget_ = 2 * (scanBudget_ + sections_.size());

  if (!out.Mirrors()) {
    text_ = std::shared_ptr<const char>(out.Finish().release(), std::default_delete<char[]>());
  } else if (owner && out.Size() >= text.size() / 2) {
    // The text is its own stored form: keep the caller's string, no copy
    // (unless most of it was dropped, after a NUL or above every header).
    const std::size_t offset = static_cast<std::size_t>(text.data() - owner->data());
    const auto kept = std::make_shared<const std::string>(std::move(*owner));
    text_ = std::shared_ptr<const char>(kept, kept->data() + offset);
  } else {
    std::unique_ptr<char[]> copy(new char[out.Size()]);
    std::memcpy(copy.get(), text.data(), out.Size());
    text_ = std::shared_ptr<const char>(copy.release(), std::default_delete<char[]>());
  }
}

bool IniDocument::ChargeScan(std::size_t items) const {
  if (scanBudget_ == 0) return false;
  scanBudget_ -= std::min(items, scanBudget_);
  return true;
}

std::size_t IniDocument::FindSection(std::string_view name) const {
  if (sectionSlots_.empty() && (sections_.size() <= kScannedSections || ChargeScan(sections_.size()))) {
    for (std::size_t i = sections_.size(); i-- > 0;) {
      if (SameName(View(sections_[i].name), name)) return i;
    }
    return kNone;
  }
  if (sectionSlots_.empty()) BuildSectionIndex();
  const std::size_t mask = sectionSlots_.size() - 1;
  for (std::size_t slot = FoldHash(name) & mask; sectionSlots_[slot] != 0; slot = (slot + 1) & mask) {
    const std::size_t index = sectionSlots_[slot] - 1;
    if (SameName(View(sections_[index].name), name)) return index;
  }
  return kNone;
}

void IniDocument::BuildSectionIndex() const {
  sectionSlots_.assign(SlotCountFor(sections_.size()), 0);
  for (std::size_t i = 0; i < sections_.size(); ++i) IndexSection(i);
}

// Later sections replace earlier ones of the same name: the last one counts.
void IniDocument::IndexSection(std::size_t index) const {
  const std::string_view name = View(sections_[index].name);
  const std::size_t mask = sectionSlots_.size() - 1;
  std::size_t slot = FoldHash(name) & mask;
  while (sectionSlots_[slot] != 0 && !SameName(View(sections_[sectionSlots_[slot] - 1].name), name)) {
    slot = (slot + 1) & mask;
  }
  sectionSlots_[slot] = index + 1;
}

std::size_t IniDocument::AddSection(std::string_view name) {
  Section section;
  section.name = AddBytes(name);
  section.detail = details_.size();
  details_.emplace_back().edited = true;
  sections_.push_back(section);
  if (!sectionSlots_.empty()) {
    if (sections_.size() * 2 + 2 > sectionSlots_.size()) {
      BuildSectionIndex();
    } else {
      IndexSection(sections_.size() - 1);
    }
  }
  return sections_.size() - 1;
}

template <typename Visit>
void IniDocument::ForEachStoredLine(const Section& section, Visit&& visit) const {
  const char* at = text_.get() + section.name.offset + section.name.length + 3;
  const char* const end = text_.get() + section.linesEnd;
  while (at < end) {
    // Stored lines hold no CR of their own; each ends with CR LF.
    const char* lineEnd = static_cast<const char*>(std::memchr(at, '\r', static_cast<std::size_t>(end - at)));
    visit(Span{static_cast<std::size_t>(at - text_.get()), static_cast<std::size_t>(lineEnd - at)});
    at = lineEnd + 2;
  }
}

IniDocument::SectionDetail& IniDocument::Detail(std::size_t index) const {
  if (sections_[index].detail == kNone) {
    SectionDetail detail;
    detail.lines.reserve(sections_[index].lineCount);
    ForEachStoredLine(sections_[index], [&detail](Span line) { detail.lines.push_back(line); });
    sections_[index].detail = details_.size();
    details_.push_back(std::move(detail));
  }
  return details_[sections_[index].detail];
}

std::size_t IniDocument::FindLine(SectionDetail& detail, std::string_view key) const {
  std::string_view name, value;
  if (detail.slots.empty()) {
    if (detail.lines.size() <= kScannedLines || ChargeScan(detail.lines.size())) {
      for (std::size_t i = detail.lines.size(); i-- > 0;) {
        if (SplitStored(View(detail.lines[i]), name, value) && SameName(name, key)) return i;
      }
      return kNone;
    }
    BuildLineIndex(detail);
  }
  const std::size_t mask = detail.slots.size() - 1;
  for (std::size_t slot = FoldHash(key) & mask; detail.slots[slot] != 0; slot = (slot + 1) & mask) {
    const std::size_t index = detail.slots[slot] - 1;
    SplitStored(View(detail.lines[index]), name, value);
    if (SameName(name, key)) return index;
  }
  return kNone;
}

void IniDocument::BuildLineIndex(SectionDetail& detail) const {
  detail.slots.assign(SlotCountFor(detail.lines.size()), 0);
  for (std::size_t i = 0; i < detail.lines.size(); ++i) IndexLine(detail, i);
}

// Lines without "=" are never found, so they stay out of the index; a later
// line of the same name replaces an earlier one.
void IniDocument::IndexLine(SectionDetail& detail, std::size_t line) const {
  std::string_view name, value;
  if (!SplitStored(View(detail.lines[line]), name, value)) return;
  const std::size_t mask = detail.slots.size() - 1;
  std::size_t slot = FoldHash(name) & mask;
  while (detail.slots[slot] != 0) {
    std::string_view other;
    SplitStored(View(detail.lines[detail.slots[slot] - 1]), other, value);
    if (SameName(other, name)) break;
    slot = (slot + 1) & mask;
  }
  detail.slots[slot] = line + 1;
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const {
  const std::size_t index = FindSection(section);
  if (index == kNone) return std::string(defaultValue);
  std::string_view name, value;
  const Section& found = sections_[index];
  if (found.detail == kNone && (found.lineCount <= kScannedLines || ChargeScan(found.lineCount))) {
    // A section as read: scan it in place, the last match wins.
    bool matched = false;
    std::string_view result;
    ForEachStoredLine(found, [&](Span line) {
      if (SplitStored(View(line), name, value) && SameName(name, key)) {
        matched = true;
        result = value;
      }
    });
    return matched ? std::string(result) : std::string(defaultValue);
  }
  SectionDetail& detail = Detail(index);
  const std::size_t line = FindLine(detail, key);
  if (line == kNone) return std::string(defaultValue);
  SplitStored(View(detail.lines[line]), name, value);
  return std::string(value);
}

void IniDocument::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  std::size_t index = FindSection(section);
  if (index == kNone) index = AddSection(section);

  // Stored like a parsed line: the line's first "=" (which may lie inside the
  // key) spaced.
  const std::size_t keyEquals = key.find('=');
  const std::size_t offset = added_.size();
  scanBudget_ += 2;
  if (keyEquals == std::string_view::npos) {
    added_.append(key).append(" = ").append(value);
  } else {
    added_.append(key.substr(0, keyEquals)).append(" = ").append(key.substr(keyEquals + 1));
    added_.append(1, '=').append(value);
  }
  const Span stored{offset | kAdded, added_.size() - offset};

  SectionDetail& detail = Detail(index);
  detail.edited = true;
  const std::size_t line = FindLine(detail, key);
  if (line != kNone) {
    // In place, the name now in the caller's letter case.
    detail.lines[line] = stored;
    return;
  }
  detail.lines.push_back(stored);
  if (!detail.slots.empty()) {
    if (detail.lines.size() * 2 + 2 > detail.slots.size()) {
      BuildLineIndex(detail);
    } else {
      IndexLine(detail, detail.lines.size() - 1);
    }
  }
}

void IniDocument::Clear() {
  sections_.clear();
  details_.clear();
  sectionSlots_.clear();
  text_.reset();
  added_.clear();
}

void IniDocument::CopyLines(LineList& lines) const {
  if (byteOrderMark_) lines.SetByteOrderMark(true);
  std::size_t count = 0;
  for (const Section& section : sections_) {
    count += 2 + (section.detail == kNone ? section.lineCount : details_[section.detail].lines.size());
  }
  // The spaced form holds every plain line and more.
  lines.Reserve(count, SpacedSize());

  std::string line;
  for (const Section& section : sections_) {
    line.assign(1, '[').append(View(section.name)).append(1, ']');
    lines.Append(line);
    const auto copy = [&](Span stored) {
      line.clear();
      AppendPlain(line, View(stored));
      lines.Append(line);
    };
    if (section.detail == kNone) {
      ForEachStoredLine(section, copy);
    } else {
      for (Span stored : details_[section.detail].lines) copy(stored);
    }
    lines.Append({});
  }
}

void IniDocument::SavePlain() const {
  LineList lines;
  CopyLines(lines);
  lines.WriteLines(fileName_);
}

std::string IniDocument::PlainText() const { return Render<false>(); }

std::string IniDocument::SpacedText() const { return Render<true>(); }

bool IniDocument::AsRead(const Section& section) const {
  return section.detail == kNone || !details_[section.detail].edited;
}

std::size_t IniDocument::SpacedSize() const {
  std::size_t size = byteOrderMark_ ? kByteOrderMark.size() : 0;
  for (const Section& section : sections_) {
    if (AsRead(section)) {
      size += section.linesEnd + 2 - (section.name.offset - 1);
      continue;
    }
    size += section.name.length + 6;
    for (Span line : details_[section.detail].lines) size += line.length + 2;
  }
  return size;
}

template <bool Spaced>
std::string IniDocument::Render() const {
  std::string out;
  out.reserve(SpacedSize());
  if (byteOrderMark_) out.append(kByteOrderMark);

  // Sections as read already sit in text_ in their spaced form, one after the
  // other: neighbouring ones go out in one copy.
  bool inRun = false;
  std::size_t runBegin = 0;
  std::size_t runEnd = 0;
  const auto flush = [&] {
    if (inRun) out.append(text_.get() + runBegin, runEnd - runBegin);
    inRun = false;
  };
  for (const Section& section : sections_) {
    if (Spaced && AsRead(section)) {
      const std::size_t begin = section.name.offset - 1;
      if (!inRun || runEnd != begin) {
        flush();
        runBegin = begin;
        inRun = true;
      }
      runEnd = section.linesEnd + 2;
      continue;
    }
    flush();
    out.append(1, '[').append(View(section.name)).append("]\r\n");
    const auto put = [&](Span stored) {
      if (Spaced) {
        AppendSpaced(out, View(stored));
      } else {
        AppendPlain(out, View(stored));
      }
      out.append("\r\n");
    };
    if (section.detail == kNone) {
      ForEachStoredLine(section, put);
    } else {
      for (Span stored : details_[section.detail].lines) put(stored);
    }
    out.append("\r\n");
  }
  flush();
  return out;
}

}  // namespace config

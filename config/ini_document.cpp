#include "config/ini_document.h"

#include <cassert>
#include <utility>

#include "config/text_lines.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/large_buffers.h"

namespace config {

namespace {

// One line as the document sees it. For a header, name is the section's
// name; for a line without "=", name is the whole line.
struct Line {
  enum class Kind { Dropped, Header, Entry, Bare };
  Kind kind = Kind::Dropped;
  std::string_view name;
  std::string_view value;
};

bool IsBlank(char byte) { return static_cast<unsigned char>(byte) <= 0x20; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A line of text as read.
Line ReadLine(std::string_view raw) {
  const std::string_view line = Trim(raw);
  // Empty and blank lines are not kept; ";" first makes a comment, no other byte does.
  if (line.empty() || line.front() == ';') return {};
  // "[name]" opens a new section, even when one of that name exists.
  if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
    return {Line::Kind::Header, Trim(line.substr(1, line.size() - 2)), {}};
  }
  // An entry: the blanks beside its first "=" go, those inside stay.
  const std::size_t equals = line.find('=');
  if (equals != std::string_view::npos) {
    return {Line::Kind::Entry, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
  }
  // A line without "=" has no name but stays in its section.
  return {Line::Kind::Bare, line, {}};
}

// A line as a write stores it: the name ends at its first "=".
Line WrittenLine(std::string_view stored) {
  const std::size_t equals = stored.find('=');
  if (equals == std::string_view::npos) return {Line::Kind::Bare, stored, {}};
  return {Line::Kind::Entry, stored.substr(0, equals), stored.substr(equals + 1)};
}

// Only a write can make an entry shaped like a header ("[k=v]"): the parser
// takes such a line for one.
bool IsHeaderShaped(const Line& line) {
  return !line.name.empty() && line.name.front() == '[' && !line.value.empty() && line.value.back() == ']';
}

bool Respaced(const Line& line) { return line.kind == Line::Kind::Entry && !IsHeaderShaped(line); }

// The bytes of a line's spaced form, without its break.
std::size_t SpacedLength(const Line& line) {
  if (line.kind == Line::Kind::Bare) return line.name.size();
  return line.name.size() + (Respaced(line) ? 3 : 1) + line.value.size();
}

// True when raw is byte for byte the spaced form of line, read from it.
bool IsOwnSpacedForm(std::string_view raw, const Line& line) {
  if (line.kind == Line::Kind::Bare) return raw == line.name;
  return raw.size() == SpacedLength(line) && raw.starts_with(line.name) && raw.substr(line.name.size(), 3) == " = " &&
         raw.ends_with(line.value);
}

// True when raw is an entry "name = value" with a name and a value that
// start and end with bytes above 0x20, no "=" in the name and no "[" or ";"
// first: then ReadLine's entry has that name and value, and raw is its own
// spaced form.
bool IsSimpleSpacedEntry(std::string_view raw) {
  if (raw.size() < 5 || IsBlank(raw.front()) || IsBlank(raw.back()) || raw.front() == ';' || raw.front() == '[') {
    return false;
  }
  const std::size_t equals = raw.find('=');
  return equals != std::string_view::npos && equals >= 2 && equals + 2 < raw.size() && raw[equals - 1] == ' ' &&
         !IsBlank(raw[equals - 2]) && raw[equals + 1] == ' ' && !IsBlank(raw[equals + 2]);
}

// True when a section's text as read is "[" name "]" with the name trimmed
// already, then simple spaced entries, each line ended by CR LF, then one
// empty line and nothing more: its own spaced form, as the editor writes
// every section. One pass over the bytes, where the general test reads each
// line apart; any other text is left to the general test.
bool IsSimpleSpacedSection(std::string_view text) {
  bool header = true;
  for (std::size_t at = 0; at < text.size();) {
    // The line runs to the next LF, which a CR must precede; a CR inside
    // would end a line of its own.
    const std::size_t lf = text.find('\n', at);
    if (lf == std::string_view::npos || lf == at || text[lf - 1] != '\r') return false;
    const std::string_view line = text.substr(at, lf - 1 - at);
    if (line.find('\r') != std::string_view::npos) return false;
    at = lf + 1;
    if (header) {
      if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
      const std::string_view name = line.substr(1, line.size() - 2);
      if (!name.empty() && (IsBlank(name.front()) || IsBlank(name.back()))) return false;
      header = false;
    } else if (line.empty()) {
      return at == text.size();
    } else if (!IsSimpleSpacedEntry(line)) {
      return false;
    }
  }
  return false;
}

void AppendLine(std::string& out, const Line& line, bool spaced) {
  out.append(line.name);
  if (line.kind == Line::Kind::Bare) return;
  out.append(spaced && Respaced(line) ? " = " : "=");
  out.append(line.value);
}

// The name and the lines of a section as read.
std::pair<std::string_view, std::string_view> SplitSection(std::string_view asRead) {
  LineScanner scanner(asRead);
  std::string_view header;
  scanner.Next(header);
  const Line line = ReadLine(header);
  assert(line.kind == Line::Kind::Header);
  return {line.name, scanner.Rest()};
}

}  // namespace

IniDocument::IniDocument(std::string fileName) : fileName_(std::move(fileName)) {}

IniDocument IniDocument::Open(const std::string& fileName) {
  if (fileName.empty() || !platform::IsExistingFile(fileName)) return IniDocument(fileName);
  return Parse(platform::ReadWholeFile(fileName), fileName);
}

IniDocument IniDocument::Parse(std::string text, std::string fileName) {
  IniDocument doc(std::move(fileName));
  doc.text_ = std::make_shared<const std::string>(std::move(text));
  doc.ParseText();
  return doc;
}

void IniDocument::ParseText() {
  std::string_view text = *text_;
  // A byte-order mark is set aside, so that the first header is still seen.
  byteOrderMark_ = text.starts_with(kByteOrderMark);
  if (byteOrderMark_) text.remove_prefix(kByteOrderMark.size());
  text = CutAtNul(text);

  // Only the headers are found here: each section runs from its header's line
  // up to the next one's or the end of the text, and its other lines are read
  // when it is looked into or written out. A header line has "[" as its first
  // byte above 0x20, so the search jumps from one "[" to the next; lines above
  // the first header belong to no section.
  const auto isBreak = [](char byte) { return byte == '\r' || byte == '\n'; };
  // Room for a section per 128 bytes, more than a game-shaped file has (some
  // 200), so that a large file's list is never moved while it grows; what it
  // does not use is never touched and costs nothing.
  sections_.reserve(text.size() / 128);
  index_.Reserve(sections_.capacity());
  for (std::size_t bracket = text.find('['); bracket != std::string_view::npos;) {
    std::size_t lineStart = bracket;
    while (lineStart > 0 && !isBreak(text[lineStart - 1]) && IsBlank(text[lineStart - 1])) --lineStart;
    if (lineStart > 0 && !isBreak(text[lineStart - 1])) {
      // Not the line's first byte above 0x20: an entry's or a bare line's "[".
      bracket = text.find('[', bracket + 1);
      continue;
    }
    std::size_t lineEnd = bracket;
    while (lineEnd < text.size() && !isBreak(text[lineEnd])) ++lineEnd;
    if (const Line line = ReadLine(text.substr(lineStart, lineEnd - lineStart)); line.kind == Line::Kind::Header) {
      if (!sections_.empty()) CloseSection(text, lineStart);
      sections_.emplace_back().asRead = text.substr(lineStart);
      index_.Add(line.name);
    }
    bracket = text.find('[', lineEnd);
  }
  if (!sections_.empty()) CloseSection(text, text.size());
}

void IniDocument::CloseSection(std::string_view text, std::size_t end) {
  std::string_view& asRead = sections_.back().asRead;
  asRead = asRead.substr(0, end - static_cast<std::size_t>(asRead.data() - text.data()));
}

IniDocument::SpacedShape IniDocument::ShapeOf(const Section& section) const {
  // Whether a section is its own spaced form is followed line by line: its
  // header and lines each exactly in that form and ended by CR LF, then one
  // empty line, then nothing more.
  if (IsSimpleSpacedSection(section.asRead)) return {section.asRead.size(), true};
  enum class Shape { Spaced, SpacedEnded, Other };
  Shape shape = Shape::Other;
  SpacedShape result;
  LineScanner scanner(section.asRead);
  std::string_view raw;
  while (scanner.Next(raw)) {
    const bool crLf = scanner.Break() == "\r\n";
    const Line line = ReadLine(raw);
    switch (line.kind) {
      case Line::Kind::Dropped:
        shape = shape == Shape::Spaced && raw.empty() && crLf ? Shape::SpacedEnded : Shape::Other;
        break;
      case Line::Kind::Header:
        // Its first line: "[" name "]" CR LF, and the empty line's CR LF.
        result.size = line.name.size() + 6;
        shape = crLf && raw.size() == line.name.size() + 2 && raw.substr(1, line.name.size()) == line.name
                    ? Shape::Spaced
                    : Shape::Other;
        break;
      case Line::Kind::Entry:
      case Line::Kind::Bare:
        result.size += SpacedLength(line) + 2;
        if (shape != Shape::Spaced || !crLf || !IsOwnSpacedForm(raw, line)) shape = Shape::Other;
        break;
    }
  }
  result.asRead = shape == Shape::SpacedEnded;
  assert(!result.asRead || result.size == section.asRead.size());
  return result;
}

std::string_view IniDocument::SectionName(std::size_t section) const {
  const Section& found = sections_[section];
  if (found.written != kNone) return written_[found.written].name;
  return SplitSection(found.asRead).first;
}

std::optional<std::size_t> IniDocument::FindSection(std::string_view name) const {
  return index_.Find(name, [this](std::size_t section) { return SectionName(section); });
}

template <typename Visit>
void IniDocument::ForEachLine(const Section& section, Visit&& visit) const {
  if (section.written != kNone) {
    for (const std::string& line : written_[section.written].lines) visit(WrittenLine(line));
    return;
  }
  LineScanner scanner(SplitSection(section.asRead).second);
  std::string_view raw;
  while (scanner.Next(raw)) {
    const Line line = ReadLine(raw);
    // The next header ends a section, so none is among its lines.
    assert(line.kind != Line::Kind::Header);
    if (line.kind != Line::Kind::Dropped) visit(line);
  }
}

IniDocument::WrittenSection& IniDocument::Written(std::size_t section) {
  Section& found = sections_[section];
  if (found.written == kNone) {
    WrittenSection written;
    written.name = SplitSection(found.asRead).first;
    ForEachLine(found, [&written](const Line& line) { AppendLine(written.lines.emplace_back(), line, false); });
    found.written = written_.size();
    written_.push_back(std::move(written));
  }
  return written_[found.written];
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const {
  const std::optional<std::size_t> found = FindSection(section);
  if (!found) return std::string(defaultValue);
  // The last entry of the name counts.
  std::optional<std::string_view> value;
  ForEachLine(sections_[*found], [&](const Line& line) {
    if (line.kind == Line::Kind::Entry && platform::NamesEqual(line.name, key)) value = line.value;
  });
  return std::string(value.value_or(defaultValue));
}

void IniDocument::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  std::string line;
  line.reserve(key.size() + 1 + value.size());
  line.append(key).append(1, '=').append(value);

  std::optional<std::size_t> found = FindSection(section);
  if (!found) {
    found = sections_.size();
    Section& added = sections_.emplace_back();
    added.written = written_.size();
    written_.push_back({std::string(section), {}});
    index_.Add(section);
  }
  std::vector<std::string>& lines = Written(*found).lines;
  for (auto stored = lines.rbegin(); stored != lines.rend(); ++stored) {
    const Line old = WrittenLine(*stored);
    if (old.kind == Line::Kind::Entry && platform::NamesEqual(old.name, key)) {
      // In place, the name now in the caller's letter case.
      *stored = std::move(line);
      return;
    }
  }
  lines.push_back(std::move(line));
}

void IniDocument::Clear() {
  sections_.clear();
  written_.clear();
  index_.Clear();
  text_.reset();
}

// The one renderer of both forms. A section that the text held in the spaced
// form already, and no write has touched, is copied whole.
std::string IniDocument::Render(Form form) const {
  const bool spaced = form == Form::Spaced;
  // The bytes of the spaced form, which the plain one never exceeds: a large
  // text is then never moved while it grows.
  std::vector<SpacedShape, platform::LargePageAllocator<SpacedShape>> shapes(sections_.size());
  std::size_t size = byteOrderMark_ ? kByteOrderMark.size() : 0;
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    if (sections_[i].written == kNone) {
      shapes[i] = ShapeOf(sections_[i]);
      size += shapes[i].size;
      continue;
    }
    const WrittenSection& written = written_[sections_[i].written];
    size += written.name.size() + 6;
    for (const std::string& line : written.lines) size += SpacedLength(WrittenLine(line)) + 2;
  }
  std::string out;
  out.reserve(size);
  platform::PreferLargePages(out.data(), out.capacity());
  if (byteOrderMark_) out.append(kByteOrderMark);
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    const Section& section = sections_[i];
    if (spaced && section.written == kNone && shapes[i].asRead) {
      out.append(section.asRead);
      continue;
    }
    out.append(1, '[').append(SectionName(i)).append("]\r\n");
    ForEachLine(section, [&](const Line& line) {
      AppendLine(out, line, spaced);
      out.append("\r\n");
    });
    out.append("\r\n");
  }
  assert(spaced ? out.size() == size : out.size() <= size);
  return out;
}

std::string IniDocument::PlainText() const { return Render(Form::Plain); }

std::string IniDocument::SpacedText() const { return Render(Form::Spaced); }

void IniDocument::SavePlain() const { platform::ReplaceFileContent(fileName_, PlainText()); }

}  // namespace config

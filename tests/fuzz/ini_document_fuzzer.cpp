// The INI document on any bytes. The input is a file's text; since a NUL ends
// that text, whatever follows the first NUL is also read as edits: NUL-separated
// section, key and value triples, written in order into a copy of the document.
//
// Invariants:
// - the document holds what a small word-for-word model of the file format
//   holds, before and after the edits: the same plain form, the same values;
// - the spaced form is the plain form with " = " in place of the first "=" of
//   every line not shaped like a header;
// - parsing the plain form gives the same document;
// - the spaced form reads back into the same document, and a file in the
//   spaced form that is written again without an edit keeps every byte;
// - copies of a document are independent.

#include <string>
#include <string_view>
#include <vector>

#include "config/ini_document.h"
#include "fuzz_check.h"
#include "platform/codepage.h"

namespace {

using config::IniDocument;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kDefault = "\x01(default)";

bool HeaderShaped(std::string_view line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
  return text;
}

// The file format followed word for word: lists of strings, linear scans.
class Model {
 public:
  explicit Model(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) {
      byteOrderMark_ = true;
      text.remove_prefix(kByteOrderMark.size());
    }
    text = text.substr(0, text.find('\0'));
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
      Add(Trim(text.substr(at, end - at)));
      at = end;
      if (at < text.size() && text[at] == '\r') ++at;
      if (at < text.size() && text[at] == '\n') ++at;
    }
  }

  std::string Read(std::string_view section, std::string_view key) const {
    const Section* found = Find(section);
    if (!found) return std::string(kDefault);
    for (auto line = found->lines.rbegin(); line != found->lines.rend(); ++line) {
      const std::size_t equals = line->find('=');
      if (equals != std::string::npos && platform::NamesEqual(line->substr(0, equals), key)) {
        return line->substr(equals + 1);
      }
    }
    return std::string(kDefault);
  }

  void Write(std::string_view section, std::string_view key, std::string_view value) {
    Section* found = Find(section);
    if (!found) found = &sections_.emplace_back(Section{std::string(section), {}});
    const std::string line = std::string(key) + "=" + std::string(value);
    for (auto at = found->lines.rbegin(); at != found->lines.rend(); ++at) {
      const std::size_t equals = at->find('=');
      if (equals != std::string::npos && platform::NamesEqual(at->substr(0, equals), key)) {
        *at = line;
        return;
      }
    }
    found->lines.push_back(line);
  }

  std::string Plain() const {
    std::string text(byteOrderMark_ ? kByteOrderMark : "");
    for (const Section& section : sections_) {
      text += "[" + section.name + "]\r\n";
      for (const std::string& line : section.lines) text += line + "\r\n";
      text += "\r\n";
    }
    return text;
  }

  std::string Spaced() const {
    std::string text(byteOrderMark_ ? kByteOrderMark : "");
    for (const Section& section : sections_) {
      text += "[" + section.name + "]\r\n";
      for (const std::string& line : section.lines) {
        const std::size_t equals = line.find('=');
        if (HeaderShaped(line) || equals == std::string::npos) {
          text += line;
        } else {
          text += line.substr(0, equals) + " = " + line.substr(equals + 1);
        }
        text += "\r\n";
      }
      text += "\r\n";
    }
    return text;
  }

 private:
  struct Section {
    std::string name;
    std::vector<std::string> lines;
  };

  // One trimmed line of the text.
  void Add(std::string_view line) {
    if (line.empty() || line.front() == ';') return;
    if (HeaderShaped(line)) {
      sections_.push_back({std::string(Trim(line.substr(1, line.size() - 2))), {}});
      return;
    }
    if (sections_.empty()) return;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      sections_.back().lines.emplace_back(line);
    } else {
      sections_.back().lines.push_back(std::string(Trim(line.substr(0, equals))) + "=" +
                                       std::string(Trim(line.substr(equals + 1))));
    }
  }

  const Section* Find(std::string_view name) const {
    for (auto section = sections_.rbegin(); section != sections_.rend(); ++section) {
      if (platform::NamesEqual(section->name, name)) return &*section;
    }
    return nullptr;
  }
  Section* Find(std::string_view name) { return const_cast<Section*>(static_cast<const Model*>(this)->Find(name)); }

  bool byteOrderMark_ = false;
  std::vector<Section> sections_;
};

void CheckAgainst(const IniDocument& doc, const Model& model) {
  FUZZ_CHECK_BYTES(doc.PlainText(), model.Plain());
  FUZZ_CHECK_BYTES(doc.SpacedText(), model.Spaced());
}

std::vector<std::string_view> EditFields(std::string_view input) {
  std::vector<std::string_view> fields;
  for (std::size_t nul = input.find('\0'); nul != std::string_view::npos;) {
    const std::size_t next = input.find('\0', nul + 1);
    fields.push_back(input.substr(nul + 1, next == std::string_view::npos ? next : next - nul - 1));
    nul = next;
  }
  return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const IniDocument doc = IniDocument::Parse(std::string(input));
  const Model model(input);
  CheckAgainst(doc, model);
  const std::string plain = doc.PlainText();
  const std::string spaced = doc.SpacedText();

  // The plain form parses to the same document.
  const IniDocument fromPlain = IniDocument::Parse(plain);
  FUZZ_CHECK_BYTES(fromPlain.PlainText(), plain);

  // So does the spaced form, which written again unedited keeps its bytes.
  const IniDocument fromSpaced = IniDocument::Parse(spaced);
  FUZZ_CHECK_BYTES(fromSpaced.PlainText(), plain);
  FUZZ_CHECK_BYTES(fromSpaced.SpacedText(), spaced);

  const std::vector<std::string_view> fields = EditFields(input);
  for (std::size_t i = 0; i + 1 < fields.size(); i += 3) {
    const std::string expected = model.Read(fields[i], fields[i + 1]);
    FUZZ_CHECK_BYTES(doc.ReadString(fields[i], fields[i + 1], kDefault), expected);
    FUZZ_CHECK_BYTES(fromSpaced.ReadString(fields[i], fields[i + 1], kDefault), expected);
  }
  if (fields.size() < 3) return 0;

  IniDocument edited = doc;
  Model editedModel = model;
  for (std::size_t i = 0; i + 2 < fields.size(); i += 3) {
    edited.WriteString(fields[i], fields[i + 1], fields[i + 2]);
    editedModel.Write(fields[i], fields[i + 1], fields[i + 2]);
    FUZZ_CHECK_BYTES(edited.ReadString(fields[i], fields[i + 1], kDefault), editedModel.Read(fields[i], fields[i + 1]));
  }
  CheckAgainst(edited, editedModel);
  // The copy's edits never reach the original.
  FUZZ_CHECK_BYTES(doc.PlainText(), plain);
  FUZZ_CHECK_BYTES(doc.SpacedText(), spaced);

  // Edits may hold what the parser never keeps (line breaks, blanks at the
  // ends, header-shaped lines), so one load and save may change the text;
  // from then on it is a spaced-form file like any other.
  const std::string saved = IniDocument::Parse(edited.SpacedText()).SpacedText();
  FUZZ_CHECK_BYTES(IniDocument::Parse(saved).SpacedText(), saved);
  return 0;
}

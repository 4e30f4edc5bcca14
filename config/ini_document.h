#pragma once
// An INI file held in memory: an ordered list of sections (names may repeat),
// each an ordered list of entry lines. Names compare equal regardless of the
// case of ASCII letters; of several equal names the last counts.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/line_list.h"

namespace config {

class IniDocument {
 public:
  // An empty document for fileName; nothing is read.
  explicit IniDocument(std::string fileName = {});

  // A document filled from the file; a missing file, an empty name or a
  // directory give an empty document. Throws platform::EFOpenError.
  static IniDocument Open(const std::string& fileName);
  // A document parsed from text, as Open would parse a file holding it.
  static IniDocument Parse(std::string_view text, std::string fileName = {});

  const std::string& FileName() const;

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void Clear();

  // Appends the plain form to lines.
  void CopyLines(LineList& lines) const;
  // Replaces the document's file by the plain form.
  void SavePlain() const;

  // The bytes CopyLines into an empty list followed by Text() gives.
  std::string PlainText() const;
  // The bytes CopyLines into an empty list, ApplyEntrySpacing and Text() give,
  // made without a line list: unchanged sections are copied as they were read.
  std::string SpacedText() const;

  // True when the text read began with the UTF-8 byte-order mark; the plain
  // and spaced forms then begin with it too.
  bool HasByteOrderMark() const;

 private:
  // Bytes of text_, or of added_ when kAdded is set in offset.
  struct Span {
    std::size_t offset = 0;
    std::size_t length = 0;
  };
  static constexpr std::size_t kAdded = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // A section as parsed sits in text_ as its header line, its lines and the
  // empty line, all ended by CR LF: exactly its spaced form. Its header's "["
  // is the byte before its name, its first line starts after the name's "]"
  // and CR LF.
  struct Section {
    Span name;
    std::size_t linesEnd = 0;  // the empty line after the last stored line
    std::size_t lineCount = 0;
    std::size_t detail = kNone;  // index into details_ once listed line by line
  };

  // A section listed line by line: once written to, or looked up in while big.
  struct SectionDetail {
    std::vector<Span> lines;
    std::vector<std::size_t> slots;  // entry index: line index + 1, 0 free
    bool edited = false;
  };

  std::string_view View(Span span) const;
  Span AddBytes(std::string_view bytes);
  // Parses text; owner, when given, holds text and may be taken over.
  void ParseText(std::string_view text, std::string* owner);

  bool ChargeScan(std::size_t items) const;
  std::size_t FindSection(std::string_view name) const;
  void BuildSectionIndex() const;
  void IndexSection(std::size_t index) const;
  std::size_t AddSection(std::string_view name);

  template <typename Visit>
  void ForEachStoredLine(const Section& section, Visit&& visit) const;
  SectionDetail& Detail(std::size_t section) const;
  std::size_t FindLine(SectionDetail& detail, std::string_view key) const;
  void IndexLine(SectionDetail& detail, std::size_t line) const;
  void BuildLineIndex(SectionDetail& detail) const;

  // True for a section still as parsed: its bytes in text_ are its spaced form.
  bool AsRead(const Section& section) const;
  // The size of the spaced form, never smaller than the plain form.
  std::size_t SpacedSize() const;
  template <bool Spaced>
  std::string Render() const;

  std::string fileName_;
  // The parsed text: each entry stored as name " = " value (its spaced form),
  // lines without "=" as they are. Never changed after parsing, so copies of a
  // document share it.
  std::shared_ptr<const char> text_;
  std::string added_;  // names and lines written after parsing, stored the same way
  mutable std::vector<Section> sections_;
  mutable std::vector<SectionDetail> details_;
  mutable std::vector<std::size_t> sectionSlots_;  // section index + 1, 0 free
  // Lookups scan names one by one until they have compared about twice as
  // many as the document holds; from then on they build and use indexes. A
  // single lookup never pays for an index, many never cost a scan each.
  mutable std::size_t scanBudget_ = 0;
  bool byteOrderMark_ = false;
};

}  // namespace config

#pragma once
// An INI file held in memory: an ordered list of sections (names may repeat),
// each an ordered list of lines.
//
// Reading. Text is split into lines as config/text_lines.h says. Each line is
// trimmed of bytes 0x00-0x20 at both ends; empty lines and lines starting
// with ";" are dropped; "[name]" starts a new section (name trimmed too), even
// when one of that name exists; other lines belong to the section above them
// and are dropped above the first header. A line holding "=" is an entry: its
// name is the text before its first "=", its value all the text after it,
// both trimmed. A line without "=" has no name but stays in its section.
//
// Look-up. Names are equal as platform::NamesEqual says. Of several sections
// of an equal name the last counts, and within it the last entry of the
// name; earlier sections of that name are never searched. WriteString
// replaces that entry where it stands by name "=" value exactly as passed,
// or appends it to the section, or appends a new section of the name as
// passed at the end. A header read from the text keeps its letter case.
//
// Writing. The plain form lists each section as "[" name "]", its lines as
// name "=" value or as they are, and one empty line; every line ends with
// CR LF. The spaced form is the same with " = " in place of the first "=" of
// every line not shaped like a header ("[" first, "]" last): respacing a
// header would rename its section at every save.
//
// Byte-order mark. Text that begins with the UTF-8 byte-order mark is read
// as if the mark were not there (so the first header is still seen), and both
// forms then begin with it, even after Clear and when no section is left.
// Text without it is never given one.
//
// Copies are independent: they share the text as read, which never changes.
// Reading finds only the section headers, jumping from one "[" to the next,
// so that a document read for a few values costs little more than the file's
// read. A section stays as read until its first write: looking it up scans
// its lines, and the spaced form copies it whole when the text held it in
// that form already. Sections are found through a NameIndex; an entry is found
// by one pass over its section.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/name_index.h"
#include "platform/large_buffers.h"

namespace config {

class IniDocument {
 public:
  // An empty document for fileName; nothing is read.
  explicit IniDocument(std::string fileName = {});

  // A document parsed from the file's whole text; a missing file, an empty
  // name or a directory give an empty document. SavePlain writes there.
  // Throws platform::EFOpenError.
  static IniDocument Open(const std::string& fileName);
  // A document parsed from text, which it keeps; SavePlain writes to fileName.
  static IniDocument Parse(std::string text, std::string fileName = {});

  std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  // Removes every section. The file name and the byte-order mark stay, so a
  // later SavePlain replaces the file by what was written after the clear.
  void Clear();

  std::string PlainText() const;
  std::string SpacedText() const;
  // Replaces the document's file by the plain form, through the safe writer.
  // Throws platform::EFCreateError or platform::EWriteError.
  void SavePlain() const;

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // A section read from the text, until its first write; then, like a
  // section that a write added, one of written_.
  struct Section {
    std::string_view asRead;      // its header line to its last line, breaks included, in text_
    std::size_t written = kNone;  // its index in written_ from its first write on
  };
  // A section as read, against its spaced form.
  struct SpacedShape {
    std::size_t size = 0;  // the bytes of its spaced form
    bool asRead = false;   // the text holds it byte for byte in that form
  };
  struct WrittenSection {
    std::string name;
    std::vector<std::string> lines;  // name "=" value, or a line without "="
  };
  enum class Form { Plain, Spaced };

  void ParseText();
  // Ends the last section found at offset end of text.
  void CloseSection(std::string_view text, std::size_t end);
  SpacedShape ShapeOf(const Section& section) const;
  std::string_view SectionName(std::size_t section) const;
  std::optional<std::size_t> FindSection(std::string_view name) const;
  // The section as lines that a write can change.
  WrittenSection& Written(std::size_t section);
  template <typename Visit>
  void ForEachLine(const Section& section, Visit&& visit) const;
  std::string Render(Form form) const;

  std::string fileName_;
  std::shared_ptr<const std::string> text_;  // as read, shared by copies
  std::vector<Section, platform::LargePageAllocator<Section>> sections_;
  std::vector<WrittenSection> written_;
  NameIndex index_;  // over sections_
  bool byteOrderMark_ = false;
};

}  // namespace config

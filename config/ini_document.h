#pragma once
// An INI file held in memory: an ordered list of sections (names may repeat),
// each an ordered list of entry lines. Names compare equal regardless of the
// case of ASCII letters; of several equal names the last counts.

#include <string>
#include <string_view>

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
};

}  // namespace config

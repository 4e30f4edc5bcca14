#pragma once
// A document's written forms made the long way, through a line list, to hold
// the document's own renderer to.

#include <string>

#include "config/ini_document.h"
#include "line_list.h"

namespace config_test {

inline std::string PlainByLineList(const config::IniDocument& doc) {
  LineList lines;
  CopyLines(doc, lines);
  return lines.Text();
}

inline std::string SpacedByLineList(const config::IniDocument& doc) {
  LineList lines;
  CopyLines(doc, lines);
  ApplyEntrySpacing(lines);
  return lines.Text();
}

}  // namespace config_test

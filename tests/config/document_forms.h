#pragma once
// A document's written forms made the long way, through a line list, to hold
// the document's own shortcuts to.

#include <string>

#include "config/ini_document.h"
#include "config/line_list.h"

namespace config_test {

inline std::string PlainByLineList(const config::IniDocument& doc) {
  config::LineList lines;
  doc.CopyLines(lines);
  return lines.Text();
}

inline std::string SpacedByLineList(const config::IniDocument& doc) {
  config::LineList lines;
  doc.CopyLines(lines);
  config::ApplyEntrySpacing(lines);
  return lines.Text();
}

}  // namespace config_test

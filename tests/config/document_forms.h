#pragma once
// A document's spaced form made the long way, to hold the document's own
// renderer to: the plain form's lines through the entry spacing pass of a
// line list.

#include <string>

#include "config/ini_document.h"
#include "line_list.h"

namespace config_test {

inline std::string SpacedByLineList(const config::IniDocument& doc) {
  LineList lines;
  lines.SetText(doc.PlainText());
  ApplyEntrySpacing(lines);
  return lines.Text();
}

}  // namespace config_test

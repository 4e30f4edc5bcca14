#pragma once
// What a full save writes into a missing file when every setting holds its
// design value: design_full_save.cfg beside this header, byte for byte. It is
// the one statement of that output; the C++ suites (on Linux and under Wine)
// and the Wine scripts all compare with it. The build passes its path as
// FERROWICK_DESIGN_FULL_SAVE. A case whose window differs in a setting or two
// states only those, with WithEntry.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/temp_dir.h"

namespace test_support {

inline std::string DesignFullSave() { return ReadBytes(FERROWICK_DESIGN_FULL_SAVE); }

// text with the value of its one entry "key = ..." replaced by value. A key
// that is not exactly one line's throws, so that a renamed setting fails the
// case instead of leaving the expectation unchanged.
inline std::string WithEntry(std::string text, std::string_view key, std::string_view value) {
  const std::string entry = std::string(key) + " = ";
  std::size_t found = std::string::npos;
  std::size_t foundEnd = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t lineEnd = std::min(text.find("\r\n", at), text.size());
    if (lineEnd - at >= entry.size() && text.compare(at, entry.size(), entry) == 0) {
      if (found != std::string::npos) throw std::logic_error("two entries " + std::string(key));
      found = at;
      foundEnd = lineEnd;
    }
    at = lineEnd + 2;
  }
  if (found == std::string::npos) throw std::logic_error("no entry " + std::string(key));
  return text.replace(found + entry.size(), foundEnd - found - entry.size(), value);
}

// The section [name] of text: its header through the empty line that ends it.
inline std::string SectionOf(const std::string& text, std::string_view name) {
  const std::string header = "[" + std::string(name) + "]\r\n";
  std::size_t start = 0;
  if (!text.starts_with(header)) {
    start = text.find("\r\n" + header);
    if (start == std::string::npos) throw std::logic_error("no section " + std::string(name));
    start += 2;
  }
  const std::size_t end = text.find("\r\n\r\n", start);
  if (end == std::string::npos) throw std::logic_error("section " + std::string(name) + " has no end");
  return text.substr(start, end + 4 - start);
}

}  // namespace test_support

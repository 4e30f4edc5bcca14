// How configuration text splits into lines, on any bytes, held to a plain
// byte-by-byte model: a leading UTF-8 byte-order mark is set aside, NUL ends
// the text, CR LF, a lone CR and a lone LF each end a line, and a break at
// the very end adds no line.
//
// Invariants: the scanner gives the model's lines; the lines joined with any
// one kind of break split back into the same lines; and the INI document does
// not care which kind of break its text uses.

#include <string>
#include <string_view>
#include <vector>

#include "config/ini_document.h"
#include "config/text_lines.h"
#include "fuzz_check.h"

namespace {

struct Split {
  bool byteOrderMark = false;
  std::vector<std::string> lines;
};

Split SplitModel(std::string_view text) {
  Split split;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    split.byteOrderMark = true;
    text.remove_prefix(3);
  }
  std::size_t at = 0;
  while (at < text.size() && text[at] != '\0') {
    std::string line;
    while (at < text.size() && text[at] != '\0' && text[at] != '\r' && text[at] != '\n') line += text[at++];
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
    split.lines.push_back(std::move(line));
  }
  return split;
}

std::vector<std::string_view> Scan(std::string_view text) {
  if (text.starts_with(config::kByteOrderMark)) text.remove_prefix(config::kByteOrderMark.size());
  std::vector<std::string_view> lines;
  config::LineScanner scanner(config::CutAtNul(text));
  for (std::string_view line; scanner.Next(line);) lines.push_back(line);
  return lines;
}

void CheckLines(const std::vector<std::string_view>& lines, const std::vector<std::string>& expected) {
  FUZZ_CHECK(lines.size() == expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) FUZZ_CHECK_BYTES(lines[i], expected[i]);
}

std::string Join(const Split& split, std::string_view lineBreak) {
  std::string text = split.byteOrderMark ? "\xEF\xBB\xBF" : "";
  for (const std::string& line : split.lines) text.append(line).append(lineBreak);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const Split model = SplitModel(input);
  CheckLines(Scan(input), model.lines);

  const std::string plain = config::IniDocument::Parse(std::string(input)).PlainText();
  for (const std::string_view lineBreak : {"\r\n", "\n", "\r"}) {
    const std::string joined = Join(model, lineBreak);
    CheckLines(Scan(joined), model.lines);
    FUZZ_CHECK_BYTES(config::IniDocument::Parse(joined).PlainText(), plain);
  }
  return 0;
}

#include "platform/codepage.h"

#include <cstdint>

namespace platform {
namespace {

// Length of the well-formed UTF-8 character that text starts with; 0 when it
// starts with anything else (a stray byte, an overlong form, a surrogate).
std::size_t Utf8CharacterLength(std::string_view text) {
  const auto first = static_cast<unsigned char>(text[0]);
  if (first < 0x80) return 1;
  std::size_t length;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  std::uint32_t code = first & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3Fu);
  }
  if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF))) return 0;
  if (code >= 0xD800 && code <= 0xDFFF) return 0;
  return length;
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool NamesEqual(std::string_view a, std::string_view b) {
  // Upper-casing keeps lengths and never makes or unmakes a lead byte, so
  // both names can be walked together without building the upper-case copies.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(a[i]))) {
      if (a[i] != b[i]) return false;
      if (++i < a.size() && a[i] != b[i]) return false;
    } else if (AsciiUpper(a[i]) != AsciiUpper(b[i])) {
      return false;
    }
  }
  return true;
}

std::string Utf8ToCodePageLossy(std::string_view utf8) {
  if (auto whole = Utf8ToCodePage(utf8)) return std::move(*whole);
  // Character by character: one without code-page form becomes "?", bytes
  // that are no UTF-8 pass as they are.
  std::string text;
  text.reserve(utf8.size());
  while (!utf8.empty()) {
    const std::size_t length = Utf8CharacterLength(utf8);
    if (length == 0) {
      text += utf8.front();
      utf8.remove_prefix(1);
      continue;
    }
    const auto converted = Utf8ToCodePage(utf8.substr(0, length));
    text += converted ? *converted : "?";
    utf8.remove_prefix(length);
  }
  return text;
}

}  // namespace platform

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

// The private-use characters standing for bytes that start no character: U+F780
// to U+F7FF, EF 9E 80 to EF 9F BF in UTF-8.
constexpr char32_t kByteEscape = 0xF700;

std::string ByteEscape(unsigned char byte) {
  const char32_t code = kByteEscape + byte;
  return {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
          static_cast<char>(0x80 | (code & 0x3F))};
}

// The byte an escape at the start of utf8 stands for; -1 when there is none.
int EscapedByte(std::string_view utf8) {
  if (utf8.size() < 3 || static_cast<unsigned char>(utf8[0]) != 0xEF) return -1;
  const auto second = static_cast<unsigned char>(utf8[1]);
  const auto third = static_cast<unsigned char>(utf8[2]);
  if ((second != 0x9E && second != 0x9F) || (third & 0xC0) != 0x80) return -1;
  const char32_t code = (0xFu << 12) | ((second & 0x3Fu) << 6) | (third & 0x3Fu);
  return code >= kByteEscape + 0x80 && code <= kByteEscape + 0xFF ? static_cast<int>(code - kByteEscape) : -1;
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

std::string CodePageToDisplay(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() * 3 / 2);
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t length = IsLeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
    if (const auto utf8 = CodePageToUtf8(bytes.substr(i, length))) {
      text += *utf8;
      i += length;
    } else {
      // Not a character: this byte stands alone, the next one starts afresh.
      text += ByteEscape(static_cast<unsigned char>(bytes[i]));
      ++i;
    }
  }
  return text;
}

std::optional<std::string> CodePageFromDisplay(std::string_view utf8) {
  std::string bytes;
  bytes.reserve(utf8.size());
  std::size_t start = 0;
  for (std::size_t i = 0; i <= utf8.size();) {
    const int escaped = i < utf8.size() ? EscapedByte(utf8.substr(i)) : -1;
    if (i < utf8.size() && escaped < 0) {
      ++i;
      continue;
    }
    if (i > start) {
      const auto run = Utf8ToCodePage(utf8.substr(start, i - start));
      if (!run) return std::nullopt;
      bytes += *run;
    }
    if (i == utf8.size()) break;
    bytes += static_cast<char>(escaped);
    i += 3;
    start = i;
  }
  return bytes;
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

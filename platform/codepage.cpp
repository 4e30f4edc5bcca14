#include "platform/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

namespace platform {
namespace {

// glibc's "SHIFT_JIS" turns "\" into a yen sign and "~" into an overline and
// lacks the NEC and IBM extensions; "CP932" is the Windows table, both ways.
constexpr char kCodePage[] = "CP932";

// One direction of conversion, opened on first use and kept: only the GUI
// thread converts, so one handle per direction is enough.
class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(::iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) ::iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Appends the conversion of input to output, as far as it goes. On a byte
  // sequence it cannot take, returns false with input starting there.
  bool convert(std::string_view& input, std::string& output) {
    if (!valid()) return input.empty();
    ::iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    bool complete = true;
    while (inLeft > 0) {
      char buffer[4096];
      char* out = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t result = ::iconv(handle_, &in, &inLeft, &out, &outLeft);
      output.append(buffer, static_cast<std::size_t>(out - buffer));
      if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
        complete = false;
        break;
      }
    }
    input.remove_prefix(input.size() - inLeft);
    return complete;
  }

 private:
  bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  iconv_t handle_;
};

Converter& FromCodePage() {
  static Converter converter("UTF-8", kCodePage);
  return converter;
}

Converter& ToCodePage() {
  static Converter converter(kCodePage, "UTF-8");
  return converter;
}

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

bool IsLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

bool NamesEqual(std::string_view a, std::string_view b) {
  // Upper-casing keeps lengths and never makes or unmakes a lead byte, so
  // both names can be walked together without building upper-case copies. A
  // trail byte may look like a letter ("\x83\x61" is a katakana): compared as is.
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

std::optional<std::string> CodePageToUtf8(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size() * 3 / 2);
  if (!FromCodePage().convert(text, utf8)) return std::nullopt;
  return utf8;
}

std::optional<std::string> Utf8ToCodePage(std::string_view utf8) {
  std::string text;
  text.reserve(utf8.size());
  if (!ToCodePage().convert(utf8, text)) return std::nullopt;
  return text;
}

std::string Utf8ToCodePageLossy(std::string_view utf8) {
  std::string text;
  text.reserve(utf8.size());
  while (!ToCodePage().convert(utf8, text)) {
    // Stopped at a character without code-page form, or at bytes that are no
    // UTF-8: the first becomes "?", the others pass as they are.
    const std::size_t length = Utf8CharacterLength(utf8);
    if (length == 0) {
      text += utf8.front();
      utf8.remove_prefix(1);
    } else {
      text += '?';
      utf8.remove_prefix(length);
    }
  }
  return text;
}

}  // namespace platform

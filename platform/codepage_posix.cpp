#include "platform/codepage.h"

#include <iconv.h>

#include <cerrno>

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

}  // namespace

bool IsLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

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

}  // namespace platform

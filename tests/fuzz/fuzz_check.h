#pragma once
// What every fuzz target shares: the entry point libFuzzer calls, and checks
// that end the run with a readable report when an invariant breaks (libFuzzer
// then keeps the input as a crash file).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// Bytes as a C string literal would show them, cut short when long.
inline std::string Escaped(std::string_view bytes) {
  static constexpr std::size_t kShown = 400;
  std::string out = "\"";
  for (std::size_t i = 0; i < bytes.size() && i < kShown; ++i) {
    const unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += static_cast<char>(byte);
    } else if (byte >= 0x20 && byte < 0x7F) {
      out += static_cast<char>(byte);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    }
  }
  out += '"';
  if (bytes.size() > kShown) out += " (" + std::to_string(bytes.size()) + " bytes)";
  return out;
}

[[noreturn]] inline void Fail(const char* file, int line, const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n%s", file, line, what, detail.c_str());
  std::abort();
}

template <typename A, typename B>
void CheckEqualBytes(const A& actual, const B& expected, const char* file, int line, const char* what) {
  const std::string_view a(actual), b(expected);
  if (a == b) return;
  Fail(file, line, what, "  actual:   " + Escaped(a) + "\n  expected: " + Escaped(b) + "\n");
}

}  // namespace fuzz

#define FUZZ_CHECK(condition) ((condition) ? static_cast<void>(0) : ::fuzz::Fail(__FILE__, __LINE__, #condition))
#define FUZZ_CHECK_BYTES(actual, expected) \
  ::fuzz::CheckEqualBytes((actual), (expected), __FILE__, __LINE__, #actual " == " #expected)

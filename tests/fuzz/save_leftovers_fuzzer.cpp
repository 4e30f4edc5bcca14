// The copy an in-place write keeps, on any bytes. The input is cut into an old
// text, a new text and a point where the write stops.
//
// Invariants: every file a stopped write or a stopped put-back of the old text
// can leave is recognised (never taken for a change by somebody else), and
// putting the old text back from any of them only ever passes through files
// that are recognised too; a copy decodes back to what was encoded, and any
// bytes that decode re-encode to themselves.

#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/save_leftovers.h"

namespace {

using platform::leftovers::Compare;
using platform::leftovers::Since;

// What writing `text` from the start of `file` leaves once `written` bytes are
// in (and, when all are, after the cut to its length).
std::string Stopped(std::string file, std::string_view text, std::size_t written, bool cut) {
  file.resize(std::max(file.size(), written));
  file.replace(0, written, text.substr(0, written));
  if (cut && written == text.size()) file.resize(text.size());
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (const auto decoded = platform::leftovers::Decode(input)) {
    const std::string again = platform::leftovers::Header(*decoded) + std::string(decoded->fileName) +
                              std::string(decoded->before) + std::string(decoded->after);
    FUZZ_CHECK_BYTES(again, input);
  }
  if (input.size() < 2) return 0;
  const std::size_t half = static_cast<unsigned char>(input[0]) % (input.size() - 1);
  const std::string_view rest = input.substr(1);
  const std::string before(rest.substr(0, half));
  const std::string after(rest.substr(half));
  const std::size_t stop = static_cast<unsigned char>(input.back()) % (after.size() + 1);

  const std::string copy = platform::leftovers::Header({"f.cfg", {7, 9}, before, after}) + "f.cfg" + before + after;
  const auto decoded = platform::leftovers::Decode(copy);
  FUZZ_CHECK(decoded.has_value());
  FUZZ_CHECK_BYTES(decoded->before, before);
  FUZZ_CHECK_BYTES(decoded->after, after);

  const std::size_t step = 1 + before.size() / 16;
  for (const bool cut : {false, true}) {
    std::string torn = Stopped(before, after, stop, cut);
    FUZZ_CHECK(Compare(torn, before, after) != Since::Changed);
    // The put-back of the old text over it, stopped anywhere: over a file
    // shorter than the old text, the old text's end goes back first.
    if (torn.size() < before.size()) {
      const std::size_t from = torn.size();
      for (std::size_t end = from; end <= before.size(); end += step) {
        FUZZ_CHECK(Compare(torn + before.substr(from, end - from), before, after) != Since::Changed);
      }
      torn += before.substr(from);
    }
    for (std::size_t back = 0; back <= before.size(); back += step) {
      FUZZ_CHECK(Compare(Stopped(torn, before, back, false), before, after) != Since::Changed);
    }
    FUZZ_CHECK(Compare(Stopped(torn, before, before.size(), true), before, after) == Since::Unwritten);
  }
  return 0;
}

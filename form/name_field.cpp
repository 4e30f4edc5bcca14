/*
 * Keeps the player name field's shown UTF-16 text in step with the code-page bytes it stands for,
 * and converts between UTF-8 and UTF-16. NameField::Load stores raw bytes beside the text shown
 * for them. Take runs each later change through LimitNameEdit, which works out from the previous
 * and proposed texts what was inserted and how much of it fits. Bytes returns the loaded bytes
 * untouched until an accepted change sets edited_, then converts the shown text back. The
 * code-page functions take UTF-8, so Utf16 and Utf8 bridge them to the toolkit's text.
 */
#include "form/name_field.h"

#include <algorithm>
#include <limits>

#include "platform/codepage.h"

namespace form {
namespace {

// A C0 control character, DEL or a C1 control character: none belongs in a
// name.
bool IsControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::optional<Edited> LimitNameEdit(std::u16string_view previous, std::u16string_view proposed, std::size_t cursor,
                                    std::size_t maxBytes) {
  // The shared start may not pass the caret, so the run is placed where the caret says. Example:
  // previous "abc", proposed "aXbc", cursor 2 gives prefix 1 ("a"), suffix 2 ("bc") and inserted
  // "X".
  const std::size_t limit = std::min({cursor, previous.size(), proposed.size()});
  std::size_t prefix = 0;
  while (prefix < limit && proposed[prefix] == previous[prefix]) ++prefix;
  std::size_t suffix = 0;
  // Both bounds keep the suffix from reaching back into the prefix in either text.
  while (suffix < proposed.size() - prefix && suffix < previous.size() - prefix &&
         proposed[proposed.size() - 1 - suffix] == previous[previous.size() - 1 - suffix]) {
    ++suffix;
  }
  const std::u16string_view inserted = proposed.substr(prefix, proposed.size() - prefix - suffix);
  // Nothing inserted means a pure deletion or no change, so it is taken whole with the caller's
  // caret.
  if (inserted.empty()) return Edited{std::u16string(proposed), cursor};
  // find_first_of gives npos when there is no break, and min turns that into the whole run.
  // Example: "ab\ncd" keeps "ab".
  std::u16string run(inserted.substr(0, std::min(inserted.find_first_of(u"\r\n"), inserted.size())));
  std::erase_if(run, IsControl);
  if (run.empty()) return std::nullopt;
  // Typed or pasted text holds characters, never the stand-ins of loaded bytes.
  if (!platform::Utf8ToCodePage(Utf8(run))) return std::nullopt;

  // The text outside the run is counted first, so the run only gets the room that is left; a kept
  // text that gives no code-page form counts as zero bytes.
  const std::u16string kept =
      std::u16string(proposed.substr(0, prefix)).append(proposed.substr(proposed.size() - suffix));
  const auto keptBytes = platform::CodePageFromDisplay(Utf8(kept));
  std::size_t used = keptBytes ? keptBytes->size() : 0;
  std::size_t fits = 0;
  while (fits < run.size()) {
    // A surrogate pair is one character; it has no code-page form anyway.
    const std::size_t length = run[fits] >= 0xD800 && run[fits] <= 0xDBFF && fits + 1 < run.size() ? 2 : 1;
    const std::size_t bytes = platform::Utf8ToCodePage(Utf8(std::u16string_view(run).substr(fits, length)))->size();
    // Example: maxBytes 10 and kept text of 8 bytes with a run "xyz" of one byte each stops with
    // fits 2.
    if (used + bytes > maxBytes) break;
    used += bytes;
    fits += length;
  }
  // When not even one character fits, the change is refused, and the caller shows the previous
  // text with any selection still in it.
  if (fits == 0) return std::nullopt;
  // A run taken unchanged and whole returns the proposed text and leaves the toolkit's caret where
  // it was.
  if (run == inserted && fits == run.size()) return Edited{std::u16string(proposed), cursor};
  // Otherwise the text is rebuilt from the prefix, the part of the run that fits and the suffix,
  // with the caret just after the inserted part.
  return Edited{
      std::u16string(proposed.substr(0, prefix)).append(run, 0, fits).append(proposed.substr(proposed.size() - suffix)),
      prefix + fits};
}

std::u16string NameField::Load(std::string_view bytes) {
  // edited_ is cleared so that Bytes gives back exactly these bytes until an accepted change.
  loaded_ = std::string(bytes);
  edited_ = false;
  // accepted_ becomes the previous text for the next LimitNameEdit, so text coming from a load is
  // never judged as an insertion.
  accepted_ = Utf16(platform::CodePageToDisplay(bytes));
  return accepted_;
}

std::optional<Edited> NameField::Take(std::u16string_view shown, std::size_t cursor) {
  // Showing the held text again is no change: edited_ keeps its value, so the loaded bytes survive
  // the edit setting its own text.
  if (shown == accepted_) return Edited{accepted_, cursor};
  auto limited = Limit(shown, cursor);
  // A refused change leaves accepted_ and edited_ as they were.
  if (limited) {
    accepted_ = limited->text;
    edited_ = true;
  }
  return limited;
}

std::string NameField::Bytes() const {
  // Unedited, the bytes go back exactly as loaded, whatever their length or content.
  if (!edited_) return loaded_;
  // Every character shown came from the code page or was let in by the
  // rule, so the conversion cannot fail.
  return platform::CodePageFromDisplay(Utf8(accepted_)).value_or(loaded_);
}

std::u16string Utf16(std::string_view utf8) {
  std::u16string utf16;
  utf16.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte sets the sequence length: below 0x80 one byte, from 0xC0 two, from 0xE0 three,
    // from 0xF0 four. A continuation byte (0x80 to 0xBF) gets 0 and is invalid.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    // A sequence that would run past the end of the input is invalid.
    bool valid = length > 0 && i + length <= utf8.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    // These are the least code points each length may encode, so smaller values are overlong
    // forms. Example: C0 80 decodes to 0, which is below 0x80, and becomes U+FFFD.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!valid || code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      utf16 += u'\uFFFD';
      // Only one byte is skipped, so the next byte is read again as a lead. Example: a trailing E2
      // 82 gives two U+FFFD.
      ++i;
      continue;
    }
    i += length;
    // Example: U+1F600 becomes 0xD83D followed by 0xDE00.
    if (code >= 0x10000) {
      utf16 += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      utf16 += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      utf16 += static_cast<char16_t>(code);
    }
  }
  return utf16;
}

std::string Utf8(std::u16string_view text) {
  std::string utf8;
  // One UTF-16 unit never yields more than three bytes, and a pair of two units yields four.
  utf8.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    // Only a high surrogate followed by a low one combines into a code point above 0xFFFF.
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;  // a lone surrogate is no character
    // The code point's range picks a one- to four-byte form, with the high bits in the lead byte
    // and six bits in each continuation byte.
    if (code < 0x80) {
      utf8 += static_cast<char>(code);
    } else if (code < 0x800) {
      utf8 += static_cast<char>(0xC0 | (code >> 6));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      utf8 += static_cast<char>(0xE0 | (code >> 12));
      utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      utf8 += static_cast<char>(0xF0 | (code >> 18));
      utf8 += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return utf8;
}

}  // namespace form

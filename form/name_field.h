#pragma once
// The player name field as both front ends keep it: the text it shows, in
// UTF-16 as both toolkits hold text, and the code-page bytes it stands for.
// A load may put any bytes of any length there; they go back byte for byte
// until the text changes. Every change is held to LimitNameEdit.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "form/rules.h"

namespace form {

class NameField {
 public:
  explicit NameField(std::size_t maxBytes) : maxBytes_(maxBytes) {}

  // Loads bytes: the text to show for them, which the field now holds.
  std::u16string Load(std::string_view bytes);

  // A change of the shown text to `proposed`, the caret at `cursor` after it:
  // what to show instead (see LimitNameEdit); nullopt when it is refused and
  // Accepted() goes back.
  std::optional<Edited> Limit(std::u16string_view proposed, std::size_t cursor) const {
    return LimitNameEdit(accepted_, proposed, cursor, maxBytes_);
  }

  // The field now shows `shown`; `edited` when the user (or anything but a
  // load) changed it, so the loaded bytes no longer count.
  void Accept(std::u16string_view shown, bool edited) {
    accepted_ = shown;
    edited_ = edited_ || edited;
  }
  const std::u16string& Accepted() const { return accepted_; }

  // The bytes the field holds: the loaded ones while the text is unchanged,
  // else the code-page form of what it shows.
  std::string Bytes() const;

 private:
  std::size_t maxBytes_;
  std::string loaded_;
  bool edited_ = false;
  std::u16string accepted_;
};

// UTF-8 as UTF-16 (an invalid sequence becomes U+FFFD), and back (a lone
// surrogate becomes U+FFFD).
std::u16string Utf16(std::string_view utf8);
std::string Utf8(std::u16string_view utf16);

}  // namespace form

#pragma once
// The player name field as both front ends keep it: the text it shows, in
// UTF-16 as both toolkits hold text, and the code-page bytes it stands for.
// A load may put any bytes of any length there; they go back byte for byte
// until the text changes. Every other change is held to LimitNameEdit: the
// field takes no text the rule has not let in.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace form {

// The name field's limit, for an edit that turns `previous` into `proposed`
// (UTF-16, as both toolkits hold text) with the caret at `cursor` after it.
// The inserted run lies between what the two texts share at their start, up
// to the caret, and at their end; it is held alike however it came (typing,
// an input method, a paste, a drop, undo, another program's text).
// Only what comes before the run's first line break (CR or LF) counts, as a
// single-line edit takes a paste, and the other control characters (C0, DEL
// and C1) are dropped from it, so that a tab pasted between two words just
// disappears: written to the file, a line break would start a line of its own
// there, and no control character belongs in a name. A run with a character
// the code page lacks is then refused whole (nullopt); otherwise it keeps as
// many whole characters as fit into maxBytes code-page bytes together with
// the rest. A run of which nothing is left or none fits is refused, which
// also keeps a selection it would have replaced. Deleting is always allowed,
// also from a loaded text longer than the limit or holding control
// characters: a load is no insertion.
struct Edited {
  std::u16string text;
  std::size_t cursor;
};
std::optional<Edited> LimitNameEdit(std::u16string_view previous, std::u16string_view proposed, std::size_t cursor,
                                    std::size_t maxBytes);

class NameField {
 public:
  explicit NameField(std::size_t maxBytes) : maxBytes_(maxBytes) {}

  // Loads bytes: the text to show for them, which the field now holds.
  std::u16string Load(std::string_view bytes);

  // What the rule makes of a change of the shown text to `proposed`, the
  // caret at `cursor` after it (see LimitNameEdit), without taking it: for an
  // edit that asks before it changes. nullopt when the change is refused.
  std::optional<Edited> Limit(std::u16string_view proposed, std::size_t cursor) const {
    return LimitNameEdit(accepted_, proposed, cursor, maxBytes_);
  }

  // The edit shows `shown`, the caret at `cursor`, after anything but a load:
  // the field takes what the rule makes of it and returns that for the edit
  // to show, or nullopt when the rule refuses the change and the edit is to
  // show Accepted() again. Showing the text the field holds is no change, so
  // the loaded bytes stay.
  std::optional<Edited> Take(std::u16string_view shown, std::size_t cursor);

  // The text the field holds, as the edit is to show it.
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

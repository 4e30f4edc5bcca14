#pragma once
// Two text rules of the window that every front end applies the same way, on
// UTF-8 text (where no byte of a multi-byte character is "|" or sorts at or
// before ".").

#include <string>
#include <string_view>

namespace design {

// The long part of a hint: the text after the first "|", or the whole text.
constexpr std::string_view GetLongHint(std::string_view hint) {
  const auto bar = hint.find('|');
  return bar == std::string_view::npos ? hint : hint.substr(bar + 1);
}

// What the exception display shows for an error's message: "." is appended
// unless the message is empty or already ends in a character that sorts at or
// before it ("." itself, ")", "!", a blank). The program-level error box has
// its own rule (it appends unless the text ends in "." alone): this display
// shows the program's own messages while it goes on running, and any closing
// punctuation already ends them.
inline std::string ExceptionText(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

}  // namespace design

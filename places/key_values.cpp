#include "places/key_values.h"

#include <optional>
#include <utility>

namespace places {
namespace {

bool IsSeparator(unsigned char byte) { return byte <= 0x20 || byte == 0x7F; }

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

struct Token {
  enum Kind { Text, Open, Close, Condition } kind;
  std::string text;
};

// Splits the text into tokens, one at a time.
class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text) : text_(text) {
    if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;
  }

  // The next token; nullopt at the end of the text, including inside an
  // unterminated quoted text, which is cut-off data rather than a value.
  std::optional<Token> Next() {
    SkipSeparatorsAndComments();
    if (at_ >= text_.size()) return std::nullopt;
    const char first = text_[at_];
    if (first == '{' || first == '}') {
      ++at_;
      return Token{first == '{' ? Token::Open : Token::Close, {}};
    }
    if (first == '"') return Quoted();
    const std::size_t start = at_;
    while (at_ < text_.size() && !IsSeparator(static_cast<unsigned char>(text_[at_])) && text_[at_] != '"' &&
           text_[at_] != '{' && text_[at_] != '}') {
      ++at_;
    }
    std::string word(text_.substr(start, at_ - start));
    const bool condition = word.size() >= 2 && word.front() == '[' && word.back() == ']';
    return Token{condition ? Token::Condition : Token::Text, std::move(word)};
  }

 private:
  void SkipSeparatorsAndComments() {
    while (at_ < text_.size()) {
      if (IsSeparator(static_cast<unsigned char>(text_[at_]))) {
        ++at_;
      } else if (text_.substr(at_, 2) == "//") {
        const std::size_t end = text_.find('\n', at_);
        at_ = end == std::string_view::npos ? text_.size() : end + 1;
      } else {
        return;
      }
    }
  }

  std::optional<Token> Quoted() {
    std::string text;
    for (++at_; at_ < text_.size(); ++at_) {
      const char c = text_[at_];
      if (c == '"') {
        ++at_;
        return Token{Token::Text, std::move(text)};
      }
      if (c == '\\' && at_ + 1 < text_.size()) {
        const char escaped = text_[at_ + 1];
        const char meant = escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
        if (escaped == '"' || escaped == '\\' || escaped == 'n' || escaped == 't') {
          text += meant;
          ++at_;
          continue;
        }
      }
      text += c;
    }
    return std::nullopt;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

const KeyValues* KeyValues::Find(std::string_view wanted) const {
  for (const KeyValues& entry : entries) {
    if (EqualIgnoringAsciiCase(entry.key, wanted)) return &entry;
  }
  return nullptr;
}

std::string_view KeyValues::ValueOf(std::string_view wanted) const {
  const KeyValues* entry = Find(wanted);
  return entry != nullptr && !entry->isBlock ? std::string_view(entry->value) : std::string_view();
}

KeyValues ParseKeyValues(std::string_view text) {
  // The blocks being read, innermost last; each is moved into its parent
  // when it closes, so no reference into a growing vector is ever held.
  std::vector<KeyValues> open(1);
  open.front().isBlock = true;
  std::size_t droppedDepth = 0;  // blocks open below the depth limit
  std::optional<std::string> key;

  const auto closeBlock = [&open] {
    KeyValues done = std::move(open.back());
    open.pop_back();
    open.back().entries.push_back(std::move(done));
  };

  Tokenizer tokens(text);
  while (const auto token = tokens.Next()) {
    switch (token->kind) {
      case Token::Condition:
        // The platform an entry is meant for: every entry counts here.
        break;
      case Token::Text:
        if (!key) {
          key = token->text;
        } else {
          if (droppedDepth == 0) open.back().entries.push_back({std::move(*key), token->text, {}, false});
          key.reset();
        }
        break;
      case Token::Open:
        // A brace where a key belongs opens a block without a name.
        if (droppedDepth > 0 || open.size() > kMaxKeyValuesDepth) {
          ++droppedDepth;
        } else {
          open.push_back({key.value_or(std::string()), {}, {}, true});
        }
        key.reset();
        break;
      case Token::Close:
        key.reset();
        if (droppedDepth > 0) {
          --droppedDepth;
        } else if (open.size() > 1) {
          closeBlock();
        }
        break;
    }
  }
  while (open.size() > 1) closeBlock();
  return std::move(open.front());
}

}  // namespace places

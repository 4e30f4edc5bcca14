#include "ui/name_edit.h"

#include <QValidator>

#include "platform/codepage.h"

namespace ui {
namespace {

QString CodePageToDisplay(std::string_view bytes) {
  return QString::fromStdString(platform::CodePageToDisplay(bytes));
}

std::optional<std::string> CodePageFromDisplay(const QString& text) {
  return platform::CodePageFromDisplay(text.toStdString());
}

std::optional<std::string> ToCodePage(const QString& text) {
  return platform::Utf8ToCodePage(text.toStdString());
}

// Length in code-page bytes of text the edit already holds.
int ByteLength(const QString& text) {
  const auto bytes = CodePageFromDisplay(text);
  return bytes ? static_cast<int>(bytes->size()) : 0;
}

// Limits what an edit inserts: only characters the code page has, and only as
// many as fit into the byte limit. A paste that is too long is cut to fit;
// deleting is always allowed, also from a loaded text beyond the limit.
class CodePageValidator : public QValidator {
 public:
  CodePageValidator(int maxBytes, const QString& previous, QObject* parent)
      : QValidator(parent), maxBytes_(maxBytes), previous_(previous) {}

  State validate(QString& input, int& pos) const override {
    // The inserted run: what lies between the parts that input shares with the
    // text before the change, ending at the cursor.
    const qsizetype limit = std::min<qsizetype>(pos, previous_.size());
    qsizetype prefix = 0;
    while (prefix < limit && input[prefix] == previous_[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < input.size() - prefix && suffix < previous_.size() - prefix &&
           input[input.size() - 1 - suffix] == previous_[previous_.size() - 1 - suffix]) {
      ++suffix;
    }
    const QString inserted = input.mid(prefix, input.size() - prefix - suffix);
    if (inserted.isEmpty()) return Acceptable;
    if (!ToCodePage(inserted)) return Invalid;

    const QString kept = input.left(prefix) + input.right(suffix);
    int room = maxBytes_ - ByteLength(kept);
    qsizetype fits = 0;
    for (; fits < inserted.size(); ++fits) {
      room -= static_cast<int>(ToCodePage(inserted.mid(fits, 1))->size());
      if (room < 0) break;
    }
    if (fits == inserted.size()) return Acceptable;
    if (fits == 0) return Invalid;
    input = input.left(prefix) + inserted.left(fits) + input.right(suffix);
    pos = static_cast<int>(prefix + fits);
    return Acceptable;
  }

 private:
  int maxBytes_;
  const QString& previous_;
};

}  // namespace

NameEdit::NameEdit(int maxBytes, QWidget* parent) : QLineEdit(parent) {
  setValidator(new CodePageValidator(maxBytes, accepted_, this));
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
  connect(this, &QLineEdit::textEdited, this, [this] { edited_ = true; });
  // A name may hold characters the window font lacks: unlike the window's
  // fixed texts, it falls back to other fonts for them.
  QFont merging = font();
  merging.setStyleStrategy(QFont::PreferDefault);
  setFont(merging);
}

std::string NameEdit::Bytes() const {
  if (!edited_) return loaded_;
  // Every character in the edit came from the code page or was let in by the
  // validator, so the conversion cannot fail.
  return CodePageFromDisplay(text()).value_or(loaded_);
}

void NameEdit::SetBytes(std::string_view bytes) {
  loaded_ = std::string(bytes);
  edited_ = false;
  const QString text = CodePageToDisplay(bytes);
  // The validator compares with the text before a change: a loaded text is no
  // insertion and stays whole, whatever its length.
  accepted_ = text;
  setText(text);
}

}  // namespace ui

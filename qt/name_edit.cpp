#include "qt/name_edit.h"

#include <QValidator>

namespace qt {
namespace {

// Holds what the edit inserts (typing, an input method, a paste, a drop) to
// the field's rule before the text changes, so that the edit keeps its caret,
// selection and undo steps.
class NameValidator : public QValidator {
 public:
  NameValidator(const form::NameField& field, QObject* parent) : QValidator(parent), field_(field) {}

  State validate(QString& input, int& pos) const override {
    const auto edited = field_.Limit(input.toStdU16String(), static_cast<std::size_t>(pos));
    if (!edited) return Invalid;
    input = QString::fromStdU16String(edited->text);
    pos = static_cast<int>(edited->cursor);
    return Acceptable;
  }

 private:
  const form::NameField& field_;
};

}  // namespace

NameEdit::NameEdit(int maxBytes, QWidget* parent) : QLineEdit(parent), field_(static_cast<std::size_t>(maxBytes)) {
  setValidator(new NameValidator(field_, this));
  connect(this, &QLineEdit::textChanged, this, &NameEdit::Hold);
}

void NameEdit::SetBytes(std::string_view bytes) {
  // The field holds the loaded text before the edit shows it: a load is no
  // change, and the text stays whole, whatever its length.
  setText(QString::fromStdU16String(field_.Load(bytes)));
}

void NameEdit::Hold(const QString& shown) {
  // QLineEdit keeps a text set from outside, and one that undo brings back,
  // even where the validator refuses it: every change is held to the rule
  // once more after it. What the validator let in passes unchanged.
  const auto taken = field_.Take(shown.toStdU16String(), static_cast<std::size_t>(cursorPosition()));
  const QString held = QString::fromStdU16String(taken ? taken->text : field_.Accepted());
  if (held == shown) return;
  setText(held);
  if (taken) setCursorPosition(static_cast<int>(taken->cursor));
}

}  // namespace qt

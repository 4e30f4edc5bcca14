#include "ui/name_edit.h"

#include <QValidator>

namespace ui {
namespace {

// Holds what an edit inserts to the field's rule.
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
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { field_.Accept(text.toStdU16String(), false); });
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { field_.Accept(text.toStdU16String(), true); });
  // A name may hold characters the window font lacks: unlike the window's
  // fixed texts, it falls back to other fonts for them.
  QFont merging = font();
  merging.setStyleStrategy(QFont::PreferDefault);
  setFont(merging);
}

void NameEdit::SetBytes(std::string_view bytes) {
  // The validator compares with the text before a change: a loaded text is no
  // insertion and stays whole, whatever its length.
  setText(QString::fromStdU16String(field_.Load(bytes)));
}

}  // namespace ui

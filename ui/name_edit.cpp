#include "ui/name_edit.h"

#include <QValidator>

#include "form/rules.h"
#include "platform/codepage.h"

namespace ui {
namespace {

QString CodePageToDisplay(std::string_view bytes) {
  return QString::fromStdString(platform::CodePageToDisplay(bytes));
}

std::optional<std::string> CodePageFromDisplay(const QString& text) {
  return platform::CodePageFromDisplay(text.toStdString());
}

// Limits what an edit inserts by the name field's rule (form::LimitNameEdit).
class CodePageValidator : public QValidator {
 public:
  CodePageValidator(int maxBytes, const QString& previous, QObject* parent)
      : QValidator(parent), maxBytes_(maxBytes), previous_(previous) {}

  State validate(QString& input, int& pos) const override {
    const auto edited = form::LimitNameEdit(previous_.toStdU16String(), input.toStdU16String(),
                                            static_cast<std::size_t>(pos), static_cast<std::size_t>(maxBytes_));
    if (!edited) return Invalid;
    input = QString::fromStdU16String(edited->text);
    pos = static_cast<int>(edited->cursor);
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

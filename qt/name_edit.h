#pragma once
// The player name edit: a line edit over form::NameField, which holds its
// bytes in the configuration code page and the rule for every change.

#include <string>
#include <string_view>

#include <QLineEdit>

#include "form/name_field.h"

namespace qt {

class NameEdit : public QLineEdit {
  Q_OBJECT

 public:
  NameEdit(int maxBytes, QWidget* parent);

  std::string Bytes() const { return field_.Bytes(); }
  void SetBytes(std::string_view bytes);

 private:
  // The edit shows `shown`: the field takes it as its rule lets it in.
  void Hold(const QString& shown);

  form::NameField field_;
};

}  // namespace qt

#pragma once
// The player name edit. Its text is bytes in the configuration code page: the
// user can type or paste only characters the code page has, up to a byte limit;
// a load may set any bytes of any length, and they come back unchanged until
// the user edits the field.

#include <optional>
#include <string>
#include <string_view>

#include <QLineEdit>

namespace ui {

class NameEdit : public QLineEdit {
  Q_OBJECT

 public:
  NameEdit(int maxBytes, QWidget* parent);

  // The loaded bytes while the user has not edited the field; afterwards the
  // code-page form of what the edit shows.
  std::string Bytes() const;
  void SetBytes(std::string_view bytes);

 private:
  std::string loaded_;
  bool edited_ = false;
  QString accepted_;  // the text before the change being validated
};

}  // namespace ui

#pragma once
// An up-down beside an edit: two arrow buttons that step a position within
// Min..Max and write it into the edit, digits grouped the way the user's
// locale groups them. The position is read back from the edit's text, so a
// number the user typed counts as well.

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace qt {

class UpDown : public QWidget {
  Q_OBJECT

 public:
  // Sits in parent; associate is the edit that shows the position.
  UpDown(QLineEdit* associate, int min, int max, QWidget* parent);

  // The number in the edit when it is a whole number within Min..Max;
  // otherwise the last position.
  int Position() const;
  // Clamped into Min..Max, then shown in the edit.
  void SetPosition(int position);
  // A position as the edit shows it.
  static QString Text(int position);
  // From the position read back from the edit; stops at Min and Max.
  void Step(int delta);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLineEdit* associate_;
  QToolButton* up_;
  QToolButton* down_;
  int min_;
  int max_;
  mutable int position_;
};

}  // namespace qt

#pragma once
// A group box of radio buttons with one selected item or none (ItemIndex -1).
// The group keeps its design size; its items stand where
// form::RadioItemBounds puts them in it. Only the checked item is a Tab stop,
// so with nothing selected Tab passes the group by.

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace qt {

class RadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  RadioGroup(const QString& caption, const QStringList& items, QSize size, QWidget* parent);

  int ItemIndex() const;
  // -1 clears the selection; an index outside the items clears it as well.
  void SetItemIndex(int index);

 private:
  void UpdateTabStops();

  QButtonGroup* group_;
  QList<QRadioButton*> buttons_;
};

}  // namespace qt

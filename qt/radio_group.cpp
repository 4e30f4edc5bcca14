/*
 * Builds a group box of radio buttons placed by form::RadioItemBounds, tracks the checked one
 * through a QButtonGroup whose ids are the item indices, and lets form::IsRadioTabStop choose
 * which items Tab reaches, refreshing that on each toggle and each clear.
 */
#include "qt/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>

#include "form/controls.h"
#include "form/layout.h"

namespace qt {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QSize size, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
  const int count = static_cast<int>(items.size());
  for (int i = 0; i < count; ++i) {
    auto* button = new QRadioButton(items[i], this);
    button->setAccessibleName(items[i]);
    const design::Bounds place = form::RadioItemBounds(size.width(), size.height(), count, i);
    button->setGeometry(place.left, place.top, place.width, place.height);
    // The id is the item's index, so checkedId gives ItemIndex directly, and -1 when nothing is
    // checked.
    group_->addButton(button, i);
    buttons_.append(button);
  }
  connect(group_, &QButtonGroup::idToggled, this, [this] { UpdateTabStops(); });
  UpdateTabStops();
}

int RadioGroup::ItemIndex() const { return group_->checkedId(); }

void RadioGroup::SetItemIndex(int index) {
  if (index >= 0 && index < buttons_.size()) {
    buttons_[index]->setChecked(true);
    return;
  }
  // An exclusive group never lets its checked button go; for a moment it is
  // not exclusive, so nothing at all can be selected.
  group_->setExclusive(false);
  for (QRadioButton* button : buttons_) button->setChecked(false);
  group_->setExclusive(true);
  UpdateTabStops();
}

void RadioGroup::UpdateTabStops() {
  const int selected = ItemIndex();
  for (int item = 0; item < buttons_.size(); ++item) {
    // Items that are not Tab stops can still take the focus with a click.
    buttons_[item]->setFocusPolicy(form::IsRadioTabStop(item, selected) ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

}  // namespace qt

/*
 * A group box of radio buttons laid out in columns, filled top to bottom. The QButtonGroup numbers
 * each button by its position, so the checked id is the item index. Only the checked button takes
 * Tab focus, so the focus chain stops once in the group.
 */
#include "ui/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace ui {
namespace {

// Room the frame and its caption take inside the group box.
constexpr int kInnerLeft = 8;
constexpr int kInnerRight = 4;
constexpr int kInnerTop = 14;
constexpr int kInnerBottom = 4;

}  // namespace

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)), columns_(columns) {
  for (const QString& item : items) {
    auto* button = new QRadioButton(item, this);
    button->setAccessibleName(item);
    // The id equals the position in buttons_, so checkedId() gives the item index, or -1 when
    // nothing is checked.
    group_->addButton(button, static_cast<int>(buttons_.size()));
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
  // With nothing checked, every button takes only click focus.
  UpdateTabStops();
}

void RadioGroup::UpdateTabStops() {
  for (QRadioButton* button : buttons_) {
    button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  const int count = static_cast<int>(buttons_.size());
  if (count == 0) return;
  // Rows round up: 5 items in 2 columns give 3 rows, with items 0–2 in column 0 and 3–4 in column
  // 1.
  const int rows = (count + columns_ - 1) / columns_;
  const int columnWidth = (width() - kInnerLeft - kInnerRight) / columns_;
  const int innerHeight = height() - kInnerTop - kInnerBottom;
  for (int i = 0; i < count; ++i) {
    const int column = i / rows;
    const int row = i % rows;
    // Each row's edges are scaled from its index, so rounding never adds up: with innerHeight 50
    // and 3 rows, the tops are 14, 30 and 47, and the last bottom is 64.
    const int top = kInnerTop + innerHeight * row / rows;
    const int bottom = kInnerTop + innerHeight * (row + 1) / rows;
    buttons_[i]->setGeometry(kInnerLeft + column * columnWidth, top, columnWidth, bottom - top);
  }
}

}  // namespace ui

#include "qt/up_down.h"

#include <algorithm>
#include <optional>

#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

#include "form/controls.h"

namespace qt {
namespace {

// An arrow has no caption; a screen reader announces it by what it does, in
// the words (and translations) of the toolkit's own accessibility actions.
QToolButton* CreateArrow(Qt::ArrowType arrow, const QString& accessibleName, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setAccessibleName(accessibleName);
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoRepeat(true);
  return button;
}

}  // namespace

UpDown::UpDown(QLineEdit* associate, int min, int max, QWidget* parent)
    : QWidget(parent),
      associate_(associate),
      up_(CreateArrow(Qt::UpArrow, QAccessibleActionInterface::tr("Increase"), this)),
      down_(CreateArrow(Qt::DownArrow, QAccessibleActionInterface::tr("Decrease"), this)),
      min_(min),
      max_(max),
      position_(min) {
  setFocusPolicy(Qt::NoFocus);
  connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
  connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
  associate_->installEventFilter(this);
  SetPosition(min);
}

int UpDown::Position() const {
  bool ok = false;
  const qlonglong typed = QLocale::system().toLongLong(associate_->text(), &ok);
  position_ = form::SpinnerPosition(ok ? std::optional<long long>(typed) : std::nullopt, position_, min_, max_);
  return position_;
}

void UpDown::SetPosition(int position) {
  position_ = std::clamp(position, min_, max_);
  associate_->setText(Text(position_));
  // Like a text set from outside any edit: read from its start when the edit
  // is too narrow for it.
  associate_->setCursorPosition(0);
}

QString UpDown::Text(int position) { return QLocale::system().toString(position); }

void UpDown::Step(int delta) { SetPosition(Position() + delta); }

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
  if (watched == associate_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
      Step(key->key() == Qt::Key_Up ? 1 : -1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// The arrows share the height, the upper one on top.
void UpDown::resizeEvent(QResizeEvent*) {
  const int half = height() / 2;
  up_->setGeometry(0, 0, width(), half);
  down_->setGeometry(0, half, width(), height() - half);
}

}  // namespace qt

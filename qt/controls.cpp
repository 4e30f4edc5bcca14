#include "qt/controls.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>

#include "form/controls.h"
#include "qt/name_edit.h"
#include "qt/radio_group.h"
#include "qt/up_down.h"

namespace qt {
namespace {

using design::SettingOf;

class GroupBoxAdapter final : public ControlAdapter {
 public:
  QWidget* Create(const design::Component& part, QWidget* parent, QWidget*) const override {
    return new QGroupBox(Utf8(part.caption), parent);
  }
};

class LabelAdapter final : public ControlAdapter {
 public:
  QWidget* Create(const design::Component& part, QWidget* parent, QWidget*) const override {
    return new QLabel(Utf8(part.caption), parent);
  }
  // A label sizes itself to its caption; where the substitute font sets a
  // caption wider than the design allows, it grows rather than cuts it. The
  // caption's own width (one line, no margins or frame) is what the label's
  // size hint would give, without the text layout that costs as much again.
  void Place(QWidget* widget, const design::Component& part) const override {
    const design::Bounds& bounds = part.bounds;
    int width = bounds.width;
    if (!part.caption.empty()) {
      const auto* label = static_cast<const QLabel*>(widget);
      const QMargins margins = label->contentsMargins();
      const double caption = QFontMetricsF(label->font()).horizontalAdvance(label->text());
      width = std::max(width, static_cast<int>(std::ceil(caption)) + margins.left() + margins.right());
    }
    widget->setGeometry(bounds.left, bounds.top, width, bounds.height);
  }
};

// The name field when the edit shows a text row; a plain edit (an up-down's
// display) otherwise.
class EditAdapter final : public ControlAdapter {
 public:
  QWidget* Create(const design::Component& part, QWidget* parent, QWidget*) const override {
    if (!part.setting) return new QLineEdit(parent);
    return new NameEdit(SettingOf(part).max, parent);
  }
  std::string Text(const QWidget* widget) const override {
    const auto* edit = qobject_cast<const NameEdit*>(widget);
    return edit != nullptr ? edit->Bytes() : std::string();
  }
  void SetText(QWidget* widget, std::string_view text) const override {
    if (auto* edit = qobject_cast<NameEdit*>(widget)) edit->SetBytes(text);
  }
};

// How wide a text may be in edit before the edit scrolls it: its contents as
// the style lays them out, less its text margins, the two pixels it keeps
// clear on either side of the text and the caret after the last character.
int TextRoom(const QLineEdit& edit) {
  constexpr int kTextMargin = 2;
  QStyleOptionFrame option;
  option.initFrom(&edit);
  const QStyle* style = edit.style();
  option.lineWidth = edit.hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
  const QRect contents =
      style->subElementRect(QStyle::SE_LineEditContents, &option, &edit).marginsRemoved(edit.textMargins());
  return contents.width() - 2 * kTextMargin - style->pixelMetric(QStyle::PM_TextCursorWidth, &option, &edit);
}

// A stand-in face may have wider digits than the design face, and the edit
// would cut the up-down's widest value: the edit's digits are then set
// narrower, as far as form::NumericStretch finds they need. The widest value
// is the wider of the range's ends as the edit shows them.
void FitWidestValue(QLineEdit& edit, const config::Setting& row) {
  const QStringList ends{UpDown::Text(row.min), UpDown::Text(row.max)};
  const auto fontAt = [&edit](int stretch) {
    QFont font = edit.font();
    if (stretch != 100) font.setStretch(stretch);
    return font;
  };
  const int room = TextRoom(edit);
  // Widths are whole pixels once rounded: the value fills the room at the
  // stretch where its unrounded width reaches half a pixel past it.
  double width = 0;
  for (const QString& text : ends) width = std::max(width, QFontMetricsF(edit.font()).horizontalAdvance(text));
  const int firstGuess = width > 0 ? static_cast<int>(std::floor((room + 0.5) * 100 / width)) : 0;
  const int stretch = form::NumericStretch(
      [&](int candidate) {
        const QFontMetrics metrics(fontAt(candidate));
        int needed = 0;
        for (const QString& text : ends) needed = std::max(needed, metrics.horizontalAdvance(text));
        return form::TextFit{needed, room};
      },
      firstGuess);
  if (stretch != 100) edit.setFont(fontAt(stretch));
}

class UpDownAdapter final : public ControlAdapter {
 public:
  QWidget* Create(const design::Component& part, QWidget* parent, QWidget* before) const override {
    const config::Setting& row = SettingOf(part);
    auto* upDown = new UpDown(static_cast<QLineEdit*>(before), row.min, row.max, parent);
    FitWidestValue(*static_cast<QLineEdit*>(before), row);
    return upDown;
  }
  std::int32_t Value(const QWidget* widget) const override { return static_cast<const UpDown*>(widget)->Position(); }
  void SetValue(QWidget* widget, std::int32_t value) const override {
    static_cast<UpDown*>(widget)->SetPosition(value);
  }
};

class CheckBoxAdapter final : public ControlAdapter {
 public:
  QWidget* Create(const design::Component& part, QWidget* parent, QWidget*) const override {
    return new QCheckBox(Utf8(part.caption), parent);
  }
  std::int32_t Value(const QWidget* widget) const override {
    return static_cast<const QCheckBox*>(widget)->isChecked() ? 1 : 0;
  }
  void SetValue(QWidget* widget, std::int32_t value) const override {
    static_cast<QCheckBox*>(widget)->setChecked(value != 0);
  }
};

class RadioGroupAdapter final : public ControlAdapter {
 public:
  QWidget* Create(const design::Component& part, QWidget* parent, QWidget*) const override {
    QStringList items;
    for (std::size_t item = 0; item < design::ItemCount(part); ++item) items.append(Utf8(part.items[item]));
    return new RadioGroup(Utf8(part.caption), items, {part.bounds.width, part.bounds.height}, parent);
  }
  std::int32_t Value(const QWidget* widget) const override {
    return static_cast<const RadioGroup*>(widget)->ItemIndex();
  }
  void SetValue(QWidget* widget, std::int32_t value) const override {
    static_cast<RadioGroup*>(widget)->SetItemIndex(value);
  }
};

class TrackBarAdapter final : public ControlAdapter {
 public:
  QWidget* Create(const design::Component& part, QWidget* parent, QWidget*) const override {
    const config::Setting& row = SettingOf(part);
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(row.min, row.max);
    slider->setPageStep(design::kTrackBar.pageSize);
    slider->setSingleStep(design::kTrackBar.lineSize);
    slider->setTickInterval(design::kTrackBar.tickFrequency);
    slider->setTickPosition(QSlider::TicksBelow);
    return slider;
  }
  std::int32_t Value(const QWidget* widget) const override { return static_cast<const QSlider*>(widget)->value(); }
  void SetValue(QWidget* widget, std::int32_t value) const override { static_cast<QSlider*>(widget)->setValue(value); }
};

// Enter clicks the focused button, else the default one.
class ButtonAdapter final : public ControlAdapter {
 public:
  QWidget* Create(const design::Component& part, QWidget* parent, QWidget*) const override {
    auto* button = new QPushButton(Utf8(part.caption), parent);
    button->setAutoDefault(true);
    button->setDefault(part.name == design::kWriteButton);
    return button;
  }
  // A stand-in face wider than the design font would cut the caption: its
  // letters move closer, by at most a pixel each, until it fits.
  void Place(QWidget* widget, const design::Component& part) const override {
    ControlAdapter::Place(widget, part);
    auto* button = static_cast<QPushButton*>(widget);
    QStyleOptionButton option;
    option.initFrom(button);
    const int room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    const QString caption = button->text();
    const int excess = QFontMetrics(button->font()).horizontalAdvance(caption) - room;
    if (excess <= 0 || caption.isEmpty()) return;
    QFont font = button->font();
    const double quarters = std::ceil(4.0 * excess / static_cast<double>(caption.size()));
    font.setLetterSpacing(QFont::AbsoluteSpacing, -std::min(1.0, quarters / 4));
    button->setFont(font);
  }
};

}  // namespace

void ControlAdapter::Place(QWidget* widget, const design::Component& part) const {
  widget->setGeometry(part.bounds.left, part.bounds.top, part.bounds.width, part.bounds.height);
}

const ControlAdapter& AdapterFor(design::Kind kind) {
  static const std::tuple<GroupBoxAdapter, LabelAdapter, EditAdapter, UpDownAdapter, CheckBoxAdapter, RadioGroupAdapter,
                          TrackBarAdapter, ButtonAdapter>
      adapters;
  return form::ForKind<ControlAdapter>(adapters, kind);
}

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace qt

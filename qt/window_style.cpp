#include "qt/window_style.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace qt {
namespace {

// The caption's inset from the frame's left end, and the gap kept clear of
// the frame line on either side of its text.
constexpr int kCaptionInset = 8;
constexpr int kCaptionGap = 2;

}  // namespace

WindowStyle::WindowStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QRect WindowStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                  const QWidget* widget) const {
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (control != CC_GroupBox || box == nullptr) return QProxyStyle::subControlRect(control, option, part, widget);
  // The frame line runs through the middle of the caption's line.
  const int captionHeight = box->text.isEmpty() ? 0 : box->fontMetrics.height();
  QRect frame = box->rect;
  frame.setTop(box->rect.top() + captionHeight / 2);
  switch (part) {
    case SC_GroupBoxFrame:
      return frame;
    case SC_GroupBoxContents: {
      const int line = proxy()->pixelMetric(PM_DefaultFrameWidth, option, widget);
      return frame.adjusted(line, captionHeight - captionHeight / 2 + line, -line, -line);
    }
    case SC_GroupBoxLabel: {
      if (box->text.isEmpty()) return {};
      const int width = box->fontMetrics.size(Qt::TextShowMnemonic, box->text).width() + 2 * kCaptionGap;
      return {box->rect.left() + kCaptionInset, box->rect.top(), width, captionHeight};
    }
    default:
      return QProxyStyle::subControlRect(control, option, part, widget);
  }
}

void WindowStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                     const QWidget* widget) const {
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (control != CC_GroupBox || box == nullptr) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  const QRect caption = subControlRect(CC_GroupBox, option, SC_GroupBoxLabel, widget);
  if (box->subControls & SC_GroupBoxFrame) {
    // Fusion's outline, as its edits and buttons have it (Fusion's own group
    // frame starts below the caption's line), broken where the caption
    // crosses the line.
    painter->save();
    QRegion outside(box->rect);
    if (!caption.isEmpty()) outside -= caption;
    painter->setClipRegion(outside);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(box->palette.window().color().darker(140));
    painter->setBrush(Qt::NoBrush);
    const QRectF frame = subControlRect(CC_GroupBox, option, SC_GroupBoxFrame, widget);
    painter->drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter->restore();
  }
  if ((box->subControls & SC_GroupBoxLabel) && !caption.isEmpty()) {
    proxy()->drawItemText(painter, caption, Qt::AlignCenter | Qt::TextShowMnemonic, box->palette,
                          box->state & State_Enabled, box->text, QPalette::WindowText);
  }
}

}  // namespace qt

// The window's look: a group box's caption on its frame line, as the fixed
// layout was made for, and every text legible in the desktop's palette,
// light or dark.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>

#include "qt/main_window.h"

namespace {

// The captioned widgets' texts, as a user reads them.
bool ShowsCaption(const QWidget* widget) {
  // A widget counts as captioned only when it is a label, a group box or a button with non-empty
  // text. Any other widget, or one with an empty caption, returns false, and the legibility test
  // skips it.
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return !label->text().isEmpty();
  if (const auto* box = qobject_cast<const QGroupBox*>(widget)) return !box->title().isEmpty();
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return !button->text().isEmpty();
  return false;
}

// Gives a value from 0 for black to 1 for white: each 0–255 channel is scaled to 0–1 and
// linearised, then the channels are weighted with green heaviest. For example, 0x2b gives c ≈
// 0.169, which becomes ((0.169 + 0.055) / 1.055)^2.4 ≈ 0.024.
double Luminance(QRgb pixel) {
  const auto channel = [](int value) {
    const double c = value / 255.0;
    // Very dark channel values lie on a straight segment divided by 12.92; from 0.03928 upward the
    // 2.4 power curve takes over, so the two pieces meet without a jump.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) + 0.0722 * channel(qBlue(pixel));
}

double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  // Adding 0.05 to both sides keeps black from dividing by zero and bounds the ratio from 1 (same
  // colour) to 21 (white on black: 1.05 / 0.05). Taking the max and min makes the order of the
  // arguments irrelevant. For example, 0xee text on a 0x2b window gives (0.855 + 0.05) / (0.024 +
  // 0.05) ≈ 12.2.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast between the window's background and any pixel the
// widget draws in the rows and columns of its caption: a text drawn in a
// colour the palette does not flip (black on a dark window, say) stays low.
double CaptionContrast(QWidget& form, const QWidget* widget, QRgb background) {
  // Most widgets are measured over their whole rectangle. A group box is narrowed to its title's
  // rectangle, so the frame line and the child controls inside the box add no pixels.
  QRect area = widget->rect();
  if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    // The same sub-controls as in the layout test are requested, so the style places the label as
    // it does for a titled frame.
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    area = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
  }
  // The caption area is moved from widget coordinates into the form's coordinates, and that
  // stretch of the form's rendering is grabbed.
  const QImage image = form.grab(QRect(widget->mapTo(&form, area.topLeft()), area.size())).toImage();
  // The search starts at 1, the ratio of any colour against itself. A region drawn only in the
  // background colour stays at 1 and fails the 4.5 check.
  double strongest = 1;
  for (int y = 0; y < image.height(); ++y) {
    // Antialiased glyph edges blend toward the background, so only the strongest pixel is kept:
    // one fully inked pixel of text is enough to show its colour.
    for (int x = 0; x < image.width(); ++x) strongest = std::max(strongest, Contrast(image.pixel(x, y), background));
  }
  return strongest;
}

QPalette DarkDesktop() {
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
  dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
  dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
  dark.setColor(QPalette::AlternateBase, QColor(0x33, 0x33, 0x33));
  dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
  dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
  dark.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
  dark.setColor(QPalette::HighlightedText, Qt::white);
  dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
  dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
  dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
  return dark;
}

class DesktopPalette {
 public:
  // The application-wide palette is saved before it is replaced, so the destructor can put it
  // back. Every widget made while this object lives starts from the new palette.
  explicit DesktopPalette(const QPalette& palette) : before_(QApplication::palette()) {
    QApplication::setPalette(palette);
  }
  ~DesktopPalette() { QApplication::setPalette(before_); }

 private:
  QPalette before_;
};

// For every group box with a title, the style's label and frame rectangles are compared.
TEST(WindowLook, GroupBoxCaptionsSitOnTheirFrameLine) {
  qt::TMainForm form;
  // The count makes the test fail when no titled box was found, instead of passing with nothing
  // checked.
  int boxes = 0;
  for (const QGroupBox* box : form.findChildren<QGroupBox*>()) {
    // An untitled box has no caption to place, so it is skipped.
    if (box->title().isEmpty()) continue;
    ++boxes;
    SCOPED_TRACE(box->objectName().toStdString());
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QStyle* style = box->style();
    const QRect caption = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const QRect frame = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box);
    EXPECT_EQ(caption.top(), 0);
    // QRect::center() rounds down, so an even height needs the extra 1. For a caption 16 high
    // (rows 0–15), the centre is 7 and the frame must start at 8; for one 15 high (rows 0–14), the
    // centre is 7 and the frame starts at 7. In both cases the frame starts at height / 2.
    EXPECT_EQ(frame.top(), caption.center().y() + (caption.height() % 2 == 0 ? 1 : 0));
    // The caption must start strictly inside the frame's left edge and must not run past its right
    // edge.
    EXPECT_GT(caption.left(), frame.left());
    EXPECT_LE(caption.right(), frame.right());
    // Every child the design puts in the box starts below the caption's line.
    for (const QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      // QRect::bottom() is the caption's last row, so a child may begin on that row but not above
      // it.
      EXPECT_GE(child->y(), caption.bottom()) << child->objectName().toStdString();
    }
  }
  EXPECT_GT(boxes, 0);
}

TEST(WindowLook, EveryCaptionIsLegibleInALightAndADarkDesktopPalette) {
  // The same checks run once under a light palette and once under a dark one.
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark desktop" : "light desktop");
    // The palette is replaced before the form is built, and it is destroyed after the form at the
    // end of each pass. Each form therefore sees exactly one palette, and the next pass starts
    // from the saved one.
    const DesktopPalette desktop(dark ? DarkDesktop() : QApplication::style()->standardPalette());
    qt::TMainForm form;
    // The window colour is read from the form after construction, so it reflects whatever palette
    // the form actually took up.
    const QRgb background = form.palette().color(QPalette::Window).rgb();
    // This confirms the palette really reached the form. Under the dark palette, 0x2b gives about
    // 0.024, below 0.2.
    EXPECT_EQ(Luminance(background) < 0.2, dark) << "the window follows the desktop's palette";
    int captions = 0;
    for (const QWidget* widget : form.findChildren<QWidget*>()) {
      // Widgets that would stay hidden even when the form is shown are left out. The form itself
      // is never shown here.
      if (!ShowsCaption(widget) || !widget->isVisibleTo(&form)) continue;
      ++captions;
      // Each caption must reach 4.5 to 1 against the window background somewhere in its area.
      EXPECT_GE(CaptionContrast(form, widget, background), 4.5) << widget->objectName().toStdString();
    }
    // Requiring more than 20 captions guards against a pass that found almost none of the window's
    // controls.
    EXPECT_GT(captions, 20);
  }
}

}  // namespace

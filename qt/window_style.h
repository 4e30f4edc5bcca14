#pragma once
// The window's look on Linux: Qt's Fusion style, which Qt programs on a
// current desktop use and which follows the desktop's palette, light or dark,
// with one change the fixed layout needs: a group box's caption sits on its
// frame line, as the window was laid out for, not above the frame.

#include <QProxyStyle>

namespace qt {

class WindowStyle final : public QProxyStyle {
 public:
  WindowStyle();

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override;
};

}  // namespace qt

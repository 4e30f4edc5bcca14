#pragma once
// The Qt main window as the start-up sequence sees it.

#include <string>
#include <vector>

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include "startup/startup_sequence.h"
#include "qt/main_window.h"

namespace qt {

class QtWindowPort final : public app::WindowPort {
 public:
  explicit QtWindowPort(TMainForm& form) : form_(form) {}

  void MoveTo(std::int32_t left, std::int32_t top) override { form_.move(left, top); }
  std::int32_t Left() const override { return form_.x(); }
  std::int32_t Top() const override { return form_.y(); }
  std::vector<app::Screen> Screens() const override {
    std::vector<app::Screen> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
      const QRect whole = screen->geometry();
      const QRect free = screen->availableGeometry();
      screens.push_back(
          {{whole.x(), whole.y(), whole.width(), whole.height()}, {free.x(), free.y(), free.width(), free.height()}});
    }
    return screens;
  }
  // Before the window is shown the window manager has added no frame yet: the
  // title bar's height is the style's.
  app::Frame Frame() const override {
    const QRect frame = form_.frameGeometry();
    return {frame.width(), frame.height(), form_.style()->pixelMetric(QStyle::PM_TitleBarHeight)};
  }
  std::string& ConfigFileName() override { return form_.OpenDialog.FileName; }

 private:
  TMainForm& form_;
};

}  // namespace qt

// The Win32 window's own rules: pure functions, checked under Wine.

#include "win32/window_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(ActiveButton, TheFocusedButtonElseTheWriteButton) {
  EXPECT_EQ(win32::ActiveButton(design::kOpenButton), design::kOpenButton);
  EXPECT_EQ(win32::ActiveButton(design::kWriteButton), design::kWriteButton);
  EXPECT_EQ(win32::ActiveButton("nameEdit"), design::kWriteButton);
  EXPECT_EQ(win32::ActiveButton(""), design::kWriteButton);
}

// The innermost shown component under a point, at the design's size and
// scaled: a check box inside its group box, the group box's frame, the
// window's bare client area.
TEST(ComponentAt, TheInnermostShownComponentUnderThePoint) {
  const auto all = [](std::size_t) { return true; };
  const std::size_t shadow = design::IndexOf("shadowCheckBox");
  const design::Bounds place = form::ClientBounds(shadow, design::kWindow.fontHeight);
  EXPECT_EQ(win32::ComponentAt({place.left + 1, place.top + 1}, design::kWindow.fontHeight, all), shadow);
  const design::Bounds at144 = form::ClientBounds(shadow, 18);
  EXPECT_EQ(win32::ComponentAt({at144.left + 1, at144.top + 1}, 18, all), shadow);
  const std::size_t group = design::IndexOf(design::kLayout[shadow].parent);
  EXPECT_EQ(win32::ComponentAt({place.left + 1, place.top + 1}, design::kWindow.fontHeight,
                               [shadow](std::size_t index) { return index != shadow; }),
            group);
  EXPECT_EQ(win32::ComponentAt({-5, -5}, design::kWindow.fontHeight, all), std::size(design::kLayout));
}

}  // namespace

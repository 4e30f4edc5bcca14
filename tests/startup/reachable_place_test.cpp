#include "startup/reachable_place.h"

#include <gtest/gtest.h>

namespace {

// Two screens side by side, each with a task bar along its bottom, and a
// window of 600 x 400 pixels whose title bar is 25 high.
TEST(ReachablePlace, KeepsEveryReachablePlaceAndBringsBackTheOthers) {
  const app::Screen screens[] = {
      {{0, 0, 1280, 1024}, {0, 0, 1280, 994}},
      {{1280, 0, 1920, 1080}, {1280, 0, 1920, 1050}},
  };
  const app::Frame frame{600, 400, 25};
  const struct {
    const char* behaviour;
    form::Point remembered, placed;
    app::Frame frame;
  } cases[] = {
      {"on a screen", {100, 100}, {100, 100}, frame},
      {"on the second screen", {2000, 500}, {2000, 500}, frame},
      {"mostly off, a corner of the title bar on", {-590, 1000}, {-590, 1000}, frame},
      {"across both screens", {1000, -10}, {1000, -10}, frame},
      {"title bar just above the screens", {100, -25}, {100, 0}, frame},
      {"far right of the second screen", {5000, 100}, {2600, 100}, frame},
      {"far left", {-3000, 200}, {0, 200}, frame},
      {"below the first screen: into its free area", {100, 3000}, {100, 594}, frame},
      {"larger than the screen: its corner first", {5000, 5000}, {1280, 0}, {2000, 1200, 25}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    const form::Point placed = app::ReachablePlace(c.remembered, c.frame, screens);
    EXPECT_EQ(placed.x, c.placed.x);
    EXPECT_EQ(placed.y, c.placed.y);
  }
  // Nothing to measure against (no display): exactly as remembered.
  const form::Point kept = app::ReachablePlace({-3000, 5000}, frame, {});
  EXPECT_EQ(kept.x, -3000);
  EXPECT_EQ(kept.y, 5000);
}

}  // namespace

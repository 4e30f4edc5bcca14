/*
 * Decides where the main window opens. The remembered corner stands when the title bar overlaps
 * any screen, or when no screen is known. Otherwise the window's corner is clamped into the free
 * area of the screen whose rectangle lies nearest the title bar.
 */
#include "startup/reachable_place.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace app {
namespace {

// Empty rectangles never overlap, and edges that merely meet do not count because every comparison
// is strict.
bool Overlap(const design::Bounds& a, const design::Bounds& b) {
  return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.left < b.left + b.width &&
         b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

// The gap between two ranges along one axis; 0 where they meet or overlap.
std::int64_t Gap(std::int64_t start, std::int64_t length, std::int64_t otherStart, std::int64_t otherLength) {
  // Example: a range at 0 of length 100 and another starting at 150 leave a gap of 150 - 100 = 50.
  if (start + length <= otherStart) return otherStart - (start + length);
  if (otherStart + otherLength <= start) return start - (otherStart + otherLength);
  return 0;
}

// Squared distance between two rectangles: 0 when they touch.
std::int64_t Distance(const design::Bounds& a, const design::Bounds& b) {
  const std::int64_t dx = Gap(a.left, a.width, b.left, b.width);
  const std::int64_t dy = Gap(a.top, a.height, b.top, b.height);
  return dx * dx + dy * dy;
}

// start moved the least into [areaStart, areaStart + areaLength - length];
// areaStart where the length does not fit.
int Clamp(int start, int length, int areaStart, int areaLength) {
  // Example: start 900, length 300, area 0 with length 1024 gives last 724, so 724; a length of
  // 1200 gives last 0, so 0.
  const int last = areaStart + std::max(areaLength - length, 0);
  return std::max(areaStart, std::min(start, last));
}

}  // namespace

form::Point ReachablePlace(form::Point remembered, const Frame& frame, std::span<const Screen> screens) {
  // A zero or negative width or title height becomes 1, so Overlap can still find the title bar on
  // a screen.
  const design::Bounds titleBar{remembered.x, remembered.y, std::max(frame.width, 1), std::max(frame.titleHeight, 1)};
  const Screen* nearest = nullptr;
  std::int64_t nearestDistance = std::numeric_limits<std::int64_t>::max();
  for (const Screen& screen : screens) {
    if (Overlap(titleBar, screen.whole)) return remembered;
    const std::int64_t distance = Distance(titleBar, screen.whole);
    // Strictly less, so among equally near screens the first listed wins.
    if (distance < nearestDistance) {
      nearest = &screen;
      nearestDistance = distance;
    }
  }
  if (!nearest) return remembered;
  // A screen reporting no free area falls back to its whole rectangle.
  const design::Bounds& area = nearest->free.width > 0 && nearest->free.height > 0 ? nearest->free : nearest->whole;
  return {Clamp(remembered.x, frame.width, area.left, area.width),
          Clamp(remembered.y, frame.height, area.top, area.height)};
}

}  // namespace app

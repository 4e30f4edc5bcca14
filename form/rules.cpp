/*
 * Computes the window's rules from design::kLayout and design::kWindow and from what a front end
 * measures, keeping no state between calls. Places compose down the layout tree: ClientBounds adds
 * each parent's scaled place to its own, and HintUnder walks the same parent links by name through
 * design::IndexOf. ReachablePlace builds on small rectangle helpers for overlap, distance and
 * clamping. The name edit rule compares texts and counts code-page bytes through the platform
 * conversions.
 */
#include "form/rules.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "design/text_rules.h"
#include "form/name_field.h"
#include "platform/codepage.h"

namespace form {
namespace {

// A C0 control character, DEL or a C1 control character: none belongs in a
// name.
bool IsControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Room the frame and its caption take inside a radio group, at design size.
constexpr int kRadioInnerLeft = 8;
constexpr int kRadioInnerRight = 4;
constexpr int kRadioInnerTop = 14;
constexpr int kRadioInnerBottom = 4;

}  // namespace

std::string ExceptionDisplayText(std::exception_ptr error) {
  try {
    // A null pointer rethrows nothing and falls through to the "unknown error" text, as does an
    // error that is no std::exception.
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& known) {
    return design::ExceptionText(known.what());
  } catch (...) {
  }
  return design::ExceptionText("unknown error");
}

std::string_view HintUnder(std::size_t component) {
  using design::kLayout;
  // The walk ends at an index outside kLayout, such as the std::size(kLayout) given for no
  // component, or at a row that has no parent.
  while (component < std::size(kLayout)) {
    if (!kLayout[component].hint.empty()) return design::GetLongHint(kLayout[component].hint);
    if (kLayout[component].parent.empty()) break;
    component = design::IndexOf(kLayout[component].parent);
  }
  return {};
}

design::Bounds RadioItemBounds(int width, int height, int count, int item, int textHeight) {
  // The row count is rounded up. Example: if kRadioColumns were 2, five items would give three
  // rows.
  const int rows = (count + design::kRadioColumns - 1) / design::kRadioColumns;
  const int innerLeft = Scaled(kRadioInnerLeft, textHeight);
  const int innerTop = Scaled(kRadioInnerTop, textHeight);
  const int columnWidth = (width - innerLeft - Scaled(kRadioInnerRight, textHeight)) / design::kRadioColumns;
  const int innerHeight = height - innerTop - Scaled(kRadioInnerBottom, textHeight);
  // Items run down a column before the next one begins. Example: with 3 rows, item 4 is in column
  // 1, row 1.
  const int column = item / rows;
  const int row = item % rows;
  // Each edge is computed from the inner top, so rows tile without gaps. Example: an inner height
  // of 100 over 3 rows gives edges 0, 33, 66 and 100.
  const int top = innerTop + innerHeight * row / rows;
  const int bottom = innerTop + innerHeight * (row + 1) / rows;
  return {innerLeft + column * columnWidth, top, columnWidth, bottom - top};
}

std::string UnattendedMessageLine(std::string_view title, std::string_view text) {
  std::string line(title);
  // Example: title "App" and text "Saved" give "App: Saved\n".
  return line.append(": ").append(text).append("\n");
}

std::string UnattendedOpenDialogLine(std::string_view applicationTitle, std::string_view platformName) {
  std::string line(applicationTitle);
  return line.append(": the open dialog cannot be shown on the ")
      .append(platformName)
      .append(" platform; no file is chosen\n");
}

namespace {

bool Overlap(const design::Bounds& a, const design::Bounds& b) {
  // Edges are half-open and empty rectangles never overlap, so two rectangles that only share an
  // edge do not overlap.
  return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.left < b.left + b.width &&
         b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

// The gap between two ranges along one axis; 0 where they meet or overlap.
std::int64_t Gap(std::int64_t start, std::int64_t length, std::int64_t otherStart, std::int64_t otherLength) {
  // Example: [0,10) against [15,20) gives 5.
  if (start + length <= otherStart) return otherStart - (start + length);
  if (otherStart + otherLength <= start) return start - (otherStart + otherLength);
  return 0;
}

// Squared distance between two rectangles: 0 when they touch.
std::int64_t Distance(const design::Bounds& a, const design::Bounds& b) {
  const std::int64_t dx = Gap(a.left, a.width, b.left, b.width);
  const std::int64_t dy = Gap(a.top, a.height, b.top, b.height);
  // The squared distance orders screens as the true distance would, without taking a square root.
  return dx * dx + dy * dy;
}

// start moved the least into [areaStart, areaStart + areaLength - length];
// areaStart where the length does not fit.
int Clamp(int start, int length, int areaStart, int areaLength) {
  // Example: area 0 to 1920 and length 800 give last 1120, so a start of 1500 becomes 1120 and a
  // start of -50 becomes 0; a length of 2000 gives last 0.
  const int last = areaStart + std::max(areaLength - length, 0);
  return std::max(areaStart, std::min(start, last));
}

}  // namespace

Point ReachablePlace(Point remembered, const Frame& frame, std::span<const Screen> screens) {
  // A zero-sized frame still counts as one pixel, so Overlap can place it.
  const design::Bounds titleBar{remembered.x, remembered.y, std::max(frame.width, 1), std::max(frame.titleHeight, 1)};
  const Screen* nearest = nullptr;
  std::int64_t nearestDistance = std::numeric_limits<std::int64_t>::max();
  for (const Screen& screen : screens) {
    // Any overlap with any screen keeps the remembered place, whether or not another screen is
    // nearer.
    if (Overlap(titleBar, screen.whole)) return remembered;
    const std::int64_t distance = Distance(titleBar, screen.whole);
    // The strict comparison lets the first of equally near screens win.
    if (distance < nearestDistance) {
      nearest = &screen;
      nearestDistance = distance;
    }
  }
  if (!nearest) return remembered;
  // The free area is used only when it is not empty; otherwise the whole screen is used.
  const design::Bounds& area = nearest->free.width > 0 && nearest->free.height > 0 ? nearest->free : nearest->whole;
  return {Clamp(remembered.x, frame.width, area.left, area.width),
          Clamp(remembered.y, frame.height, area.top, area.height)};
}

design::Bounds Scaled(const design::Bounds& bounds, int textHeight) {
  // Each field is rounded on its own, so the scaled right edge may differ by a pixel from the
  // scaled design edge.
  return {Scaled(bounds.left, textHeight), Scaled(bounds.top, textHeight), Scaled(bounds.width, textHeight),
          Scaled(bounds.height, textHeight)};
}

design::Bounds ClientBounds(std::size_t index, int textHeight) {
  design::Bounds place = Scaled(design::kLayout[index].bounds, textHeight);
  if (!design::kLayout[index].parent.empty()) {
    // The recursion adds each ancestor's scaled place, so nested rows land in client coordinates.
    const design::Bounds parent = ClientBounds(design::IndexOf(design::kLayout[index].parent), textHeight);
    place.left += parent.left;
    place.top += parent.top;
  }
  return place;
}

int LabelRoom(std::size_t index, int textHeight) {
  // Up to the inner edge of the group box, two pixels inside its frame.
  const design::Component& part = design::kLayout[index];
  if (part.parent.empty()) return Scaled(design::kWindow.clientWidth - part.bounds.left, textHeight);
  // The margin is subtracted in design units before scaling, so it grows with the font.
  return Scaled(design::kLayout[design::IndexOf(part.parent)].bounds.width - 2 - part.bounds.left, textHeight);
}

std::optional<Edited> LimitNameEdit(std::u16string_view previous, std::u16string_view proposed, std::size_t cursor,
                                    std::size_t maxBytes) {
  // The shared start may not pass the caret. Example: previous "abc", proposed "aXbc", cursor 2
  // gives prefix 1 and suffix 2.
  const std::size_t limit = std::min({cursor, previous.size(), proposed.size()});
  std::size_t prefix = 0;
  while (prefix < limit && proposed[prefix] == previous[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < proposed.size() - prefix && suffix < previous.size() - prefix &&
         proposed[proposed.size() - 1 - suffix] == previous[previous.size() - 1 - suffix]) {
    ++suffix;
  }
  const std::u16string_view inserted = proposed.substr(prefix, proposed.size() - prefix - suffix);
  // An empty insertion is a deletion or no change, and it is taken as it is.
  if (inserted.empty()) return Edited{std::u16string(proposed), cursor};
  // When there is no CR or LF, npos turns into the whole run.
  std::u16string run(inserted.substr(0, std::min(inserted.find_first_of(u"\r\n"), inserted.size())));
  std::erase_if(run, IsControl);
  if (run.empty()) return std::nullopt;
  // Typed or pasted text holds characters, never the stand-ins of loaded bytes.
  if (!platform::Utf8ToCodePage(Utf8(run))) return std::nullopt;

  const std::u16string kept =
      std::u16string(proposed.substr(0, prefix)).append(proposed.substr(proposed.size() - suffix));
  // The text outside the run counts first; when it has no code-page form, it counts as zero bytes.
  const auto keptBytes = platform::CodePageFromDisplay(Utf8(kept));
  std::size_t used = keptBytes ? keptBytes->size() : 0;
  std::size_t fits = 0;
  while (fits < run.size()) {
    // A surrogate pair is one character; it has no code-page form anyway.
    const std::size_t length = run[fits] >= 0xD800 && run[fits] <= 0xDBFF && fits + 1 < run.size() ? 2 : 1;
    const std::size_t bytes = platform::Utf8ToCodePage(Utf8(std::u16string_view(run).substr(fits, length)))->size();
    if (used + bytes > maxBytes) break;
    used += bytes;
    fits += length;
  }
  // A refusal keeps the previous text, together with any selection.
  if (fits == 0) return std::nullopt;
  if (run == inserted && fits == run.size()) return Edited{std::u16string(proposed), cursor};
  // The rebuilt text holds only the part of the run that fits, and the caret goes just after it.
  return Edited{
      std::u16string(proposed.substr(0, prefix)).append(run, 0, fits).append(proposed.substr(proposed.size() - suffix)),
      prefix + fits};
}

}  // namespace form

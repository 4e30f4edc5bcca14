#include "form/rules.h"

#include "design/text_rules.h"

namespace form {
namespace {

// Room the frame and its caption take inside a radio group, at design size.
constexpr int kRadioInnerLeft = 8;
constexpr int kRadioInnerRight = 4;
constexpr int kRadioInnerTop = 14;
constexpr int kRadioInnerBottom = 4;

}  // namespace

std::string ExceptionDisplayText(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& known) {
    return design::ExceptionText(known.what());
  } catch (...) {
  }
  return design::ExceptionText("unknown error");
}

std::string_view HintUnder(std::size_t component) {
  using design::kLayout;
  while (component < std::size(kLayout)) {
    if (!kLayout[component].hint.empty()) return design::GetLongHint(kLayout[component].hint);
    if (kLayout[component].parent.empty()) break;
    component = design::IndexOf(kLayout[component].parent);
  }
  return {};
}

design::Bounds RadioItemBounds(int width, int height, int count, int item, int textHeight) {
  const int rows = (count + design::kRadioColumns - 1) / design::kRadioColumns;
  const int innerLeft = Scaled(kRadioInnerLeft, textHeight);
  const int innerTop = Scaled(kRadioInnerTop, textHeight);
  const int columnWidth = (width - innerLeft - Scaled(kRadioInnerRight, textHeight)) / design::kRadioColumns;
  const int innerHeight = height - innerTop - Scaled(kRadioInnerBottom, textHeight);
  const int column = item / rows;
  const int row = item % rows;
  const int top = innerTop + innerHeight * row / rows;
  const int bottom = innerTop + innerHeight * (row + 1) / rows;
  return {innerLeft + column * columnWidth, top, columnWidth, bottom - top};
}

std::string UnattendedMessageLine(std::string_view title, std::string_view text) {
  std::string line(title);
  return line.append(": ").append(text).append("\n");
}

std::string UnattendedOpenDialogLine(std::string_view applicationTitle, std::string_view platformName) {
  std::string line(applicationTitle);
  return line.append(": the open dialog cannot be shown on the ")
      .append(platformName)
      .append(" platform; no file is chosen\n");
}

}  // namespace form

/*
 * Gives the description line's text by walking up a component's parents in the design table.
 */
#include "form/hint.h"

#include "design/text_rules.h"
#include "design/window.h"

namespace form {

std::string_view HintUnder(std::size_t component) {
  using design::kLayout;
  while (component < std::size(kLayout)) {
    if (!kLayout[component].hint.empty()) return design::GetLongHint(kLayout[component].hint);
    // A component placed on the window itself ends the walk with no hint.
    if (kLayout[component].parent.empty()) break;
    component = design::IndexOf(kLayout[component].parent);
  }
  return {};
}

}  // namespace form

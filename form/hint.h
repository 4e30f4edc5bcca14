#pragma once
// The description line's text: the hint of what the pointer is over.

#include <cstddef>
#include <string_view>

namespace form {

// The application's current hint with the pointer over the design component
// at layout index `component`: the first non-empty hint on the way up
// through its parents to the window, long part only. std::size(kLayout) (no
// component: the window itself, another program's window) gives "".
std::string_view HintUnder(std::size_t component);

}  // namespace form

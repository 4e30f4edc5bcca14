#pragma once
// What the keyboard may do in the window.

namespace form {

// Only Enter alone clicks a button: with Shift, Ctrl or Alt it does nothing.
constexpr bool EnterMayClick(bool shift, bool control, bool alt) { return !shift && !control && !alt; }

}  // namespace form

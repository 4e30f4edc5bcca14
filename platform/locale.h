#pragma once

namespace platform {

// The decimal separator of real-number text: the first character of the
// user's decimal symbol, "." when the setting gives none. Read from the
// user's locale without touching the process's global C locale.
char DecimalSeparator();

}  // namespace platform

#pragma once

namespace platform {

// The decimal separator of real-number text: the first character of the
// user's decimal symbol, "." when the setting gives none. Read from the
// user's locale without touching the process's global C locale.
char DecimalSeparator();

// strtold in the "C" form, "." as the point, whatever the user's locale; the
// process's global locale is never touched.
long double StrToLongDoubleInCForm(const char* text, char** end);

}  // namespace platform

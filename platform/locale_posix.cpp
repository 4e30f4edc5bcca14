#include "platform/locale.h"

#include <langinfo.h>
#include <locale.h>
#include <stdlib.h>

namespace platform {

char DecimalSeparator() {
  // "" asks for the user's setting (LC_ALL, then LC_NUMERIC, then LANG) in a
  // locale object of our own; the process's global C locale stays as it is.
  const locale_t numeric = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (numeric == static_cast<locale_t>(0)) return '.';
  const auto first = static_cast<unsigned char>(::nl_langinfo_l(RADIXCHAR, numeric)[0]);
  ::freelocale(numeric);
  // A symbol beyond ASCII has no single byte that could stand for it.
  if (first == 0 || first >= 0x80) return '.';
  return static_cast<char>(first);
}

long double StrToLongDoubleInCForm(const char* text, char** end) {
  static const locale_t classic = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return ::strtold_l(text, end, classic);
}

}  // namespace platform

#include <windows.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "platform/locale.h"

namespace platform {

char DecimalSeparator() {
  // Asked afresh at every call, so a change the user makes in the regional
  // settings while the program runs counts from the next load or save on.
  wchar_t symbol[8] = {};
  if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, symbol, 8) <= 0) return '.';
  // A symbol beyond ASCII has no single byte that could stand for it.
  if (symbol[0] == L'\0' || symbol[0] >= 0x80) return '.';
  return static_cast<char>(symbol[0]);
}

long double StrToLongDoubleInCForm(const char* text, char** end) {
  // mingw-w64's strtold reads extended precision exactly but takes its point
  // from the C runtime's locale: should anyone have set one, the text is
  // handed over with that point instead.
  const char point = std::localeconv()->decimal_point[0];
  if (point == '.' || point == '\0') return std::strtold(text, end);
  std::string local(text);
  for (char& c : local) {
    if (c == '.') c = point;
  }
  char* localEnd = nullptr;
  const long double value = std::strtold(local.c_str(), &localEnd);
  if (end) *end = const_cast<char*>(text) + (localEnd - local.c_str());
  return value;
}

}  // namespace platform

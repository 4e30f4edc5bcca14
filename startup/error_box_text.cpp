/*
 * Builds the shared error box's text and names the exception being handled, demangling its type
 * through the C++ ABI runtime.
 */
#include "startup/error_box_text.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace app {

std::string ErrorBoxText(std::string_view className, std::string_view moduleName, std::uint32_t position,
                         std::string_view message) {
  // Eight digits plus the terminating NUL fit any 32-bit value; for example, 0x1A2B becomes
  // 00001A2B.
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(position));
  std::string text;
  text.append(className).append(" がモジュール ").append(moduleName);
  text.append(" の ").append(hex).append(" で発生しました。\r\n");
  text.append(message);
  if (!message.empty() && message.back() != '.') text.push_back('.');
  text.append("\r\n");
  return text;
}

std::string CurrentExceptionTypeName() {
  const std::type_info* type = abi::__cxa_current_exception_type();
  if (type == nullptr) return "unknown";
  int status = 0;
  char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
  // Keeps the mangled name when demangling fails; freeing a null pointer does nothing.
  std::string name = status == 0 && demangled != nullptr ? demangled : type->name();
  std::free(demangled);
  return name;
}

}  // namespace app

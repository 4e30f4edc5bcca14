#pragma once
// The text of the program-level error box, the same for every front end.

#include <cstdint>
#include <string>
#include <string_view>

namespace app {

// The program-level error box's title.
inline constexpr std::string_view kErrorBoxTitle = "アプリケーション エラー";

// "<type> がモジュール <module> の <position> で発生しました。" CR LF, then the
// message with "." added when it is not empty and does not end in one, CR LF.
// The position is eight upper-case hexadecimal digits.
std::string ErrorBoxText(std::string_view className, std::string_view moduleName, std::uint32_t position,
                         std::string_view message);

// The type of the exception being handled, as the source spells it
// ("platform::EFOpenError"); "unknown" outside a handler.
std::string CurrentExceptionTypeName();

}  // namespace app

/*
 * Builds the program's exceptions: the base keeps a type name and a message, and each derived
 * constructor supplies its own fixed name and text, splicing the file name into the open and
 * create messages.
 */
#include "platform/errors.h"

#include <utility>

namespace platform {

Exception::Exception(std::string className, std::string message)
    : className_(std::move(className)), message_(std::move(message)) {}

std::string FormatWithFileName(std::string_view format, std::string_view fileName) {
  const auto at = format.find("%s");
  if (at == std::string_view::npos) return std::string(format);
  std::string text;
  text.reserve(format.size() + fileName.size());
  // Only the first "%s" is replaced: "a %s b" with "x" gives "a x b".
  text.append(format.substr(0, at)).append(fileName).append(format.substr(at + 2));
  return text;
}

EFOpenError::EFOpenError(std::string_view fileName)
    : Exception("EFOpenError", FormatWithFileName("ファイル %s は開けません", fileName)) {}

EFCreateError::EFCreateError(std::string_view fileName)
    : Exception("EFCreateError", FormatWithFileName("ファイル %s を作成できません", fileName)) {}

EWriteError::EWriteError() : Exception("EWriteError", "ストリームへの書き込みエラー") {}

EOverflow::EOverflow() : Exception("EOverflow", "浮動小数点数のオーバーフロー") {}

EInvalidOp::EInvalidOp() : Exception("EInvalidOp", "不正な浮動小数点数演算命令") {}

}  // namespace platform

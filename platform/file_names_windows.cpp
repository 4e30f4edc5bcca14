#include <windows.h>

#include "platform/file_names.h"
#include "platform/wide_text_windows.h"

namespace platform {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

}  // namespace

std::string StoredFileName(std::string_view fileName) {
  if (const auto wide = wide_text::ToWide(CP_UTF8, fileName)) {
    if (auto ansi = wide_text::FromWide(CP_ACP, *wide)) return std::move(*ansi);
  }
  return std::string(kUtf8Mark).append(fileName);
}

std::string FileNameFromStore(std::string_view stored) {
  if (stored.starts_with(kUtf8Mark)) return std::string(stored.substr(kUtf8Mark.size()));
  if (const auto wide = wide_text::ToWide(CP_ACP, stored)) return wide_text::Utf8Path(*wide);
  // Bytes the code page does not define name no file; kept as they are, a
  // load names them in its error.
  return std::string(stored);
}

}  // namespace platform

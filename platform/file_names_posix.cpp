/*
 * Stores file names unchanged: both directions return a copy of the given bytes.
 */
#include "platform/file_names.h"

namespace platform {

std::string StoredFileName(std::string_view fileName) { return std::string(fileName); }

std::string FileNameFromStore(std::string_view stored) { return std::string(stored); }

}  // namespace platform

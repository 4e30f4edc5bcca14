/*
 * Derives the program's names from the executable path: a state file beside the executable, a
 * title, and a state file under the user's configuration home. Both scans move by whole
 * characters, as CharacterLength measures them, so a byte inside a multi-byte character is never
 * taken for a dot or a separator.
 */
#include "form/application_names.h"

#include "platform/path_syntax.h"
#include "platform/process.h"

namespace form {

using platform::FileNameOf;
using platform::path_syntax::CharacterLength;
using platform::path_syntax::IsFolderSeparator;

std::string EditorStateFileName(std::string_view executablePath) {
  // The last dot counts only when no folder separator follows it.
  std::size_t extension = std::string_view::npos;
  // For example, in "/a.b/prog" the dot at index 2 is recorded and then the "/" at index 4 clears
  // it, so the result is "/a.b/prog.ini".
  for (std::size_t i = 0; i < executablePath.size(); i += CharacterLength(executablePath, i)) {
    if (executablePath[i] == '.') {
      extension = i;
    } else if (IsFolderSeparator(executablePath[i])) {
      extension = std::string_view::npos;
    }
  }
  // With no extension left, npos makes substr keep the whole path.
  return std::string(executablePath.substr(0, extension)) + ".ini";
}

std::string ApplicationTitle(std::string_view executablePath) {
  const std::string_view fileName = FileNameOf(executablePath);
  std::string title;
  for (std::size_t i = 0; i < fileName.size() && fileName[i] != '.';) {
    const std::size_t length = CharacterLength(fileName, i);
    char c = fileName[i];
    // Only one-byte capitals after the first character are lowered; other bytes of a character are
    // appended unchanged.
    if (i > 0 && length == 1 && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    title += c;
    title.append(fileName.substr(i + 1, length - 1));
    i += length;
  }
  return title;
}

std::string ConfigHomeStateFileName(std::string_view configHome) {
  return std::string(configHome) + "/" + std::string(kStateFolderName) + "/" + std::string(kStateFileName);
}

}  // namespace form

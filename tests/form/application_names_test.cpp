// The names the program gives itself and its state file, from the
// executable's path as each system spells paths.

#include "form/application_names.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using form::ApplicationTitle;
using form::EditorStateFileName;

#ifdef _WIN32
// On Windows, a backslash or a colon ends the folder or drive part. Only a dot after the last of
// them starts the extension, which is replaced by ".ini"; with no such dot, ".ini" is appended.
// Example: in "C:\a.b/c" the slash is ordinary, so the extension starts at the dot after "a" and
// the result is "C:\a.ini".
TEST(EditorStateFileName, DotBackslashAndColon) {
  const struct {
    const char* behaviour;
    std::string path;
    std::string stateFile;
  } cases[] = {
      {"extension replaced", "C:\\Tools\\CfgEdit.exe", "C:\\Tools\\CfgEdit.ini"},
      {"only the last extension", "C:\\Tools\\cfg.old.exe", "C:\\Tools\\cfg.old.ini"},
      {"dot in a folder is no extension", "C:\\my.tools\\cfgedit", "C:\\my.tools\\cfgedit.ini"},
      {"colon after the dot", "C:\\x.y:stream", "C:\\x.y:stream.ini"},
      {"drive-relative name", "C:cfg.exe", "C:cfg.ini"},
      {"drive alone", "D:", "D:.ini"},
      {"name ending in a dot", "C:\\cfg.", "C:\\cfg.ini"},
      {"slash is an ordinary character", "C:\\a.b/c", "C:\\a.ini"},
      {"names of any script", "C:\\J\u00FCrgen\\\u8868\u2603.exe", "C:\\J\u00FCrgen\\\u8868\u2603.ini"},
      {"extension of any script", "C:\\x.\u8868", "C:\\x.ini"},
      {"empty path", "", ".ini"},
  };
  // The behaviour text labels whichever case fails, since the loop runs every row in one test.
  for (const auto& c : cases) EXPECT_EQ(EditorStateFileName(c.path), c.stateFile) << c.behaviour;
}

// The title is the file name cut at its first dot. Its first character is kept as it is and the
// ASCII capitals after it are lowered. Example: "C:\x\CFG.old.exe" gives "CFG", then "Cfg".
// Non-ASCII capitals such as Ü and Ä are left alone.
TEST(ApplicationTitle, FileNameAfterTheLastBackslashOrColon) {
  const struct {
    const char* behaviour;
    std::string path;
    std::string title;
  } cases[] = {
      {"first letter kept, the rest lowered", "C:\\Tools\\CfgEdit.exe", "Cfgedit"},
      {"cut at the first dot", "C:\\x\\CFG.old.exe", "Cfg"},
      {"dot in a folder does not cut", "C:\\my.tools\\EDIT", "Edit"},
      {"after a drive colon", "C:CFG.exe", "Cfg"},
      {"first character of any script",
       "C:\\\u8868"
       "AB.exe",
       "\u8868"
       "ab"},
      {"only ASCII capitals are lowered", "C:\\\u00DCBER\u00C4.exe", "\u00DCber\u00C4"},
  };
  for (const auto& c : cases) EXPECT_EQ(ApplicationTitle(c.path), c.title) << c.behaviour;
}

#else
// Here only '/' ends a folder, so a dot in a folder name never counts. A backslash byte, including
// one that trails a multi-byte code-page character, is part of the name. Example: in "/opt/a.b\c"
// the last dot after the last slash follows "a", so the result is "/opt/a.ini".
TEST(EditorStateFileName, ReplacesTheLastExtensionOfTheFileName) {
  const struct {
    const char* behaviour;
    std::string path;
    std::string stateFile;
  } cases[] = {
      {"no extension: appended", "/opt/tools/ferrowick-config", "/opt/tools/ferrowick-config.ini"},
      {"dot in a folder is no extension", "/opt/my.tools/ferrowick-config", "/opt/my.tools/ferrowick-config.ini"},
      {"extension replaced", "/opt/tools/cfg.old", "/opt/tools/cfg.ini"},
      {"only the last extension", "/opt/tools/cfg.old.exe", "/opt/tools/cfg.old.ini"},
      {"name ending in a dot", "/opt/tools/cfg.", "/opt/tools/cfg.ini"},
      {"name that is only an extension", "/opt/tools/.cfg", "/opt/tools/.ini"},
      {"bare name", "cfgedit", "cfgedit.ini"},
      {"backslash is an ordinary byte here", "/opt/a.b\\c", "/opt/a.ini"},
      {"UTF-8 name before the dot", "/opt/\xE3\x81\x82.exe", "/opt/\xE3\x81\x82.ini"},
      {"UTF-8 folder before a slash", "/opt/\xE3\x81\x82/cfg", "/opt/\xE3\x81\x82/cfg.ini"},
      {"code-page name with a backslash trail byte", "/opt/\x95\x5C.exe", "/opt/\x95\x5C.ini"},
      {"empty path", "", ".ini"},
  };
  for (const auto& c : cases) EXPECT_EQ(EditorStateFileName(c.path), c.stateFile) << c.behaviour;
}

// The same cut at the first dot applies to the name after the last '/'. A name that starts with a
// dot, such as "/x/.hidden", therefore gives an empty title. A multi-byte UTF-8 first character is
// kept whole, and only the ASCII letters after it are lowered.
TEST(ApplicationTitle, FileNameCutAtItsFirstDotWithTheRestLowerCased) {
  const struct {
    const char* behaviour;
    std::string path;
    std::string title;
  } cases[] = {
      {"first letter kept, the rest lowered", "/x/CfgEdit.exe", "Cfgedit"},
      {"lower case stays", "/x/ferrowick-config", "ferrowick-config"},
      {"cut at the first dot", "/x/CFG.old.exe", "Cfg"},
      {"dot in a folder does not cut", "/opt/my.tools/EDIT", "Edit"},
      {"lower-case first letter stays lower", "/x/cFG", "cfg"},
      {"bare name", "CfgEdit.exe", "Cfgedit"},
      {"name that is only an extension", "/x/.hidden", ""},
      {"UTF-8 first character, ASCII after it lowered",
       "/x/\xC3\x84"
       "BC",
       "\xC3\x84"
       "bc"},
      {"digits and signs unchanged", "/x/A-B_9", "A-b_9"},
  };
  for (const auto& c : cases) EXPECT_EQ(ApplicationTitle(c.path), c.title) << c.behaviour;
}

#endif

// Unlike the names above, this one depends only on the configuration folder it is given, not on
// the executable's path.
TEST(ConfigHomeStateFileName, IsTheProgramsFolderInTheConfigurationFolder) {
  EXPECT_EQ(form::ConfigHomeStateFileName("/home/taro/.config"),
            "/home/taro/.config/ferrowick-config/ferrowick-config.ini");
}

}  // namespace

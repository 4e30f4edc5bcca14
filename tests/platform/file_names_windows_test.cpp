// How the editor state file keeps a file name on Windows: the ANSI code page's
// text where that page holds the name (what earlier versions wrote, so their
// files read the same), else marked UTF-8. The suites run under code page 932
// and under 1252, where different names need the mark.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/file_names.h"

namespace platform {
namespace {

TEST(StoredFileName, AnsiWhereTheCodePageHoldsTheNameElseMarkedUtf8) {
  const bool japanese = ::GetACP() == 932;
  ASSERT_TRUE(japanese || ::GetACP() == 1252) << ::GetACP();
  const std::string mark = "\xEF\xBB\xBF";
  const struct {
    const char* behaviour;
    std::string name;   // UTF-8, as the program keeps it
    std::string on932;  // stored under code page 932
    std::string on1252;
  } cases[] = {
      {"plain name", "C:\\Games\\config.cfg", "C:\\Games\\config.cfg", "C:\\Games\\config.cfg"},
      {"Japanese folder", "C:\\\u8868\\c.cfg", "C:\\\x95\x5C\\c.cfg", mark + "C:\\\u8868\\c.cfg"},
      {"German folder", "C:\\J\u00FCrgen\\c.cfg", mark + "C:\\J\u00FCrgen\\c.cfg", "C:\\J\xFCrgen\\c.cfg"},
      {"no code page holds it", "C:\\\u2603\\c.cfg", mark + "C:\\\u2603\\c.cfg", mark + "C:\\\u2603\\c.cfg"},
      {"none chosen", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    const std::string stored = StoredFileName(c.name);
    EXPECT_EQ(stored, japanese ? c.on932 : c.on1252);
    EXPECT_EQ(FileNameFromStore(stored), c.name);
  }
}

TEST(FileNameFromStore, BytesTheCodePageDoesNotDefineStayAsTheyAre) {
  if (::GetACP() != 932) GTEST_SKIP() << "every byte is a character of code page 1252";
  // A lead byte without its second byte.
  EXPECT_EQ(FileNameFromStore("C:\\\x81"), "C:\\\x81");
}

}  // namespace
}  // namespace platform

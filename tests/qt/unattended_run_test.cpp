/*
 * The real window's UnseenPlatform reports the offscreen platform. Checks that, for each
 * remembered file name and termination state, the startup check gives no reason while termination
 * is pending. Otherwise it gives a sentence naming the missing file or player name and that
 * platform.
 */
#include "startup/unattended_run.h"

#include <optional>
#include <string>

#include <QGuiApplication>
#include <gtest/gtest.h>

#include "qt/main_window.h"

namespace {

// The suite runs offscreen, where nobody can see the window.
TEST(WhyNobodyCouldEndTheRun, OnlyARunNothingHasAskedToEndStopsAndSaysWhatIsMissing) {
  // The expected sentences name the offscreen platform, so the test stops early if the suite runs
  // on any other.
  ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
  const struct {
    const char* behaviour;
    std::string fileName;
    bool terminationPending;
    std::optional<std::string> why;
  } cases[] = {
      {"termination on its way", "/x/game.cfg", true, std::nullopt},
      {"termination on its way without a file", "", true, std::nullopt},
      {"no remembered file", "", false,
       "no configuration file is remembered and nobody can choose one on the offscreen platform; "
       "nothing was written"},
      {"a file but no name", "/x/game.cfg", false,
       "no player name was given and nobody can use the window on the offscreen platform; nothing was "
       "written"},
  };
  for (const auto& c : cases) {
    // A fresh form per case keeps one case's file name from carrying into the next.
    qt::TMainForm form;
    form.OpenDialog.FileName = c.fileName;
    EXPECT_EQ(app::WhyNobodyCouldEndTheRun(form.UnseenPlatform(), form.OpenDialog.FileName, c.terminationPending),
              c.why)
        << c.behaviour;
  }
}

}  // namespace

/*
 * Checks app::WhyNobodyCouldEndTheRun with the platform passed in directly. A visible window (no
 * unseen platform name) or a pending termination yields no reason. Otherwise the reason names the
 * platform and whichever is missing: the remembered file or the player name.
 */
#include "startup/unattended_run.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(WhyNobodyCouldEndTheRun, OnlyAnUnseenRunNothingHasAskedToEndStops) {
  const struct {
    const char* behaviour;
    std::optional<std::string> unseenPlatform;
    std::string fileName;
    bool terminationPending;
    std::optional<std::string> why;
  } cases[] = {
      {"someone can see the window", std::nullopt, "", false, std::nullopt},
      {"termination on its way", "minimal", "", true, std::nullopt},
      {"no remembered file", "minimal", "", false,
       "no configuration file is remembered and nobody can choose one on the minimal platform; nothing was "
       "written"},
      {"a file but no name", "minimal", "/x/game.cfg", false,
       "no player name was given and nobody can use the window on the minimal platform; nothing was written"},
  };
  for (const auto& c : cases) {
    // Each case's fields go straight into the check, and the case name is reported on a mismatch.
    EXPECT_EQ(app::WhyNobodyCouldEndTheRun(c.unseenPlatform, c.fileName, c.terminationPending), c.why) << c.behaviour;
  }
}

}  // namespace

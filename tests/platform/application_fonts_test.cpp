// The faces a portable copy carries: added to what fontconfig knows, with a
// configuration of the copy's own only where the system has none. fontconfig
// keeps one configuration per process, so each case runs in a child.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "platform/font_faces.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

const char* const kIpaPGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kDejaVuSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

// A folder with one font in it, and a configuration naming only that folder.
std::string FontSetup(const test_support::TempDir& root, const std::string& name, const char* font) {
  fs::create_directory(root / name);
  fs::create_symlink(font, root / (name + "/" + fs::path(font).filename().string()));
  const std::string configuration = root / (name + ".conf");
  std::ofstream(configuration) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                               << "<fontconfig><dir>" << (root / name) << "</dir><cachedir>"
                               << (root / "cache") << "</cachedir></fontconfig>\n";
  return configuration;
}

// What the look-up finds in a child whose system configuration is
// FONTCONFIG_FILE=systemConfiguration, after adding the application folder.
struct Found {
  bool added = false;
  bool ipa = false;
  bool ipaCoversJapanese = false;
  bool sans = false;
  bool serif = false;
};

Found InChild(const std::string& systemConfiguration, const std::string& appFolder, const std::string& fallback) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    ::setenv("FONTCONFIG_FILE", systemConfiguration.c_str(), 1);
    Found found;
    found.added = AddApplicationFonts(appFolder, fallback);
    const auto ipa = FindInstalledFace("IPAPGothic");
    found.ipa = ipa.has_value();
    found.ipaCoversJapanese = ipa && ipa->coversJapanese;
    found.sans = FindInstalledFace("DejaVu Sans").has_value();
    found.serif = FindInstalledFace("DejaVu Serif").has_value();
    const bool written = ::write(pipeEnds[1], &found, sizeof found) == static_cast<ssize_t>(sizeof found);
    ::_exit(written ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  Found found;
  const bool read = ::read(pipeEnds[0], &found, sizeof found) == static_cast<ssize_t>(sizeof found);
  ::close(pipeEnds[0]);
  int status = -1;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(read && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  return found;
}

TEST(AddApplicationFonts, TheCopysFacesJoinTheSystemsAndItsOwnConfigurationStaysUnread) {
  test_support::TempDir root;
  const std::string system = FontSetup(root, "system", kDejaVuSans);
  const std::string fallback = FontSetup(root, "fallback", kDejaVuSerif);
  FontSetup(root, "app", kIpaPGothic);

  const Found found = InChild(system, root / "app", fallback);

  EXPECT_TRUE(found.added);
  EXPECT_TRUE(found.ipa) << "the copy's face is found";
  EXPECT_TRUE(found.ipaCoversJapanese);
  EXPECT_TRUE(found.sans) << "the system's faces stay";
  EXPECT_FALSE(found.serif) << "the copy's configuration is read only where the system has none";
}

TEST(AddApplicationFonts, WithoutAnySystemConfigurationTheCopysOwnStandsIn) {
  test_support::TempDir root;
  const std::string fallback = FontSetup(root, "fallback", kDejaVuSerif);
  FontSetup(root, "app", kIpaPGothic);

  const Found found = InChild(root / "no-such.conf", root / "app", fallback);

  EXPECT_TRUE(found.added);
  EXPECT_TRUE(found.ipa);
  EXPECT_TRUE(found.ipaCoversJapanese);
  EXPECT_TRUE(found.serif) << "the folders of the copy's configuration are read";
  EXPECT_FALSE(found.sans);
}

TEST(AddApplicationFonts, WithoutItTheCopysFaceIsNotThere) {
  // The check above is only worth something if the face was not there before.
  test_support::TempDir root;
  const std::string system = FontSetup(root, "system", kDejaVuSans);
  FontSetup(root, "empty", kDejaVuSans);

  const Found found = InChild(system, root / "empty", system);

  EXPECT_FALSE(found.ipa);
  EXPECT_TRUE(found.sans);
}

}  // namespace
}  // namespace platform

/*
 * Gives each test a private temporary tree. In it, app holds copies of the editor and its window
 * program, home holds a 0700 runtime folder, and the editor's stdout and stderr go to files at the
 * top. Start launches the editor through ChildProcess with an environment built from scratch, and
 * asks X for the lazily started Xvfb when the screen needs one. TearDown runs first and takes a
 * screenshot of a failed test's server. The destructor then stops the editor before the X server
 * and deletes the tree.
 */
#include "editor_test.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

#ifndef E2E_WINDOW_PROGRAM
#error "E2E_WINDOW_PROGRAM must name the built window program"
#endif
#ifndef E2E_EDITOR_EXECUTABLE
#error "E2E_EDITOR_EXECUTABLE must name the built editor"
#endif

namespace e2e {
namespace fs = std::filesystem;

bool EditorTest::RunningAsRoot() { return geteuid() == 0; }

EditorTest::EditorTest() {
  // mkdtemp replaces the six X characters in place, so the string must be writable, and it ends up
  // holding the final name.
  std::string pattern = (fs::temp_directory_path() / "ferrowick-e2e-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  // Others must be able to pass through to reach the folders handed to nobody.
  fs::permissions(root_, fs::perms(0755));
  fs::create_directory(root_ / "app");
  fs::create_directories(root_ / "home" / "runtime");
  // The folder is kept private, as a folder named by XDG_RUNTIME_DIR is expected to be.
  fs::permissions(root_ / "home" / "runtime", fs::perms(0700));
  // A portable copy: the executable and the window program beside it.
  fs::copy_file(E2E_EDITOR_EXECUTABLE, Executable());
  const fs::path window = root_ / "app" / fs::path(E2E_WINDOW_PROGRAM).filename();
  fs::copy_file(E2E_WINDOW_PROGRAM, window);
  fs::permissions(Executable(), fs::perms(0755));
  fs::permissions(window, fs::perms(0755));
}

EditorTest::~EditorTest() {
  // The editor is killed before its X server is stopped; the error_code form of remove_all keeps
  // the destructor from throwing.
  editor_.reset();
  x_.reset();
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void EditorTest::TearDown() {
  // What was on screen when the test failed, kept beside the test binary.
  if (HasFailure() && x_) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The name is relative, so import writes the file into the working directory it inherits from
    // the test process.
    x_->Screenshot(std::string(info->test_suite_name()) + "." + info->name() + ".png");
  }
}

std::string EditorTest::Path(const std::string& name) const { return (root_ / "app" / name).string(); }

void EditorTest::WriteFile(const std::string& path, const std::string& bytes, mode_t mode) const {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path);
  }
  // The stream has closed at the end of the block; chmod then sets the mode exactly, whatever the
  // umask or an earlier file left.
  chmod(path.c_str(), mode);
}

std::string EditorTest::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // This marker differs from the content of an empty file, so a comparison shows that the file is
  // absent.
  if (!in) return "<missing>";
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string EditorTest::Listing() const {
  // The set sorts the names, for example giving "ferrowick-config;ferrowick-config.ini;" after a
  // run that wrote the state file.
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(root_ / "app")) {
    // The window program is part of the copy, as the executable is, but
    // only the executable stands for the copy in a listing.
    if (entry.path().filename() != fs::path(E2E_WINDOW_PROGRAM).filename()) names.insert(entry.path().filename());
  }
  std::string text;
  for (const auto& name : names) text += name + ";";
  return text;
}

void EditorTest::GiveFoldersToNobody() const {
  for (const auto& top : {root_ / "app", root_ / "home"}) {
    // lchown changes links themselves, and the iterator does not descend into linked folders, so
    // nothing outside the tree changes owner.
    lchown(top.c_str(), kNobody.uid, kNobody.gid);
    for (const auto& entry : fs::recursive_directory_iterator(top)) {
      lchown(entry.path().c_str(), kNobody.uid, kNobody.gid);
    }
  }
}

std::string EditorTest::StateFileText(int left, int top, const std::string& fileName) {
  // The lines end in CRLF; for example, StateFileText(31, 20, "g") ends with Filename=g followed
  // by two CRLF pairs.
  return "[MainForm]\r\nLeft=" + std::to_string(left) + "\r\nTop=" + std::to_string(top) +
         "\r\n\r\n[Settings]\r\nFilename=" + fileName + "\r\n\r\n";
}

XServer& EditorTest::X() {
  if (!x_) x_ = std::make_unique<XServer>();
  return *x_;
}

ChildProcess& EditorTest::Start(const EditorRun& run) {
  LaunchOptions options;
  options.argv = {Executable()};
  options.argv.insert(options.argv.end(), run.arguments.begin(), run.arguments.end());
  const auto home = root_ / "home";
  // Nothing is inherited from the test process, and extraEnvironment is appended after these
  // entries.
  options.environment = {"PATH=/usr/bin:/bin", "LANG=C.UTF-8", "HOME=" + home.string(),
                         "XDG_RUNTIME_DIR=" + (home / "runtime").string()};
  // X() starts Xvfb on first use, before the editor needs it; Screen::None adds neither variable.
  if (run.screen == Screen::Xvfb) options.environment.push_back("DISPLAY=" + X().Display());
  if (run.screen == Screen::Offscreen) options.environment.push_back("QT_QPA_PLATFORM=offscreen");
  options.environment.insert(options.environment.end(), run.extraEnvironment.begin(), run.extraEnvironment.end());
  if (run.unprivileged) options.user = kNobody;
  options.fileSizeLimit = run.fileSizeLimit;
  options.workingFolder = home.string();
  options.outputFile = (root_ / "stdout.txt").string();
  options.errorFile = (root_ / "stderr.txt").string();
  // Replacing editor_ destroys any earlier ChildProcess, which kills that process.
  editor_ = std::make_unique<ChildProcess>(options);
  return *editor_;
}

// Start must have run first, since editor_ is dereferenced.
std::optional<int> EditorTest::WaitForExit(std::chrono::milliseconds timeout) { return editor_->WaitForExit(timeout); }

std::string EditorTest::ErrorOutput() const { return ReadFile((root_ / "stderr.txt").string()); }

void EditorTest::ExpectErrorBoxText(const std::string& text, const std::string& className,
                                    const std::string& messageWithDot) const {
  const std::string head = className + " がモジュール ferrowick-config の ";
  const std::string tail = " で発生しました。\r\n" + messageWithDot + "\r\n";
  const auto at = text.find(head);
  ASSERT_NE(at, std::string::npos) << text;
  // The box is the head, then eight characters of position, then the tail; substr stops at the end
  // of the text if the text is shorter.
  const std::string box = text.substr(at, head.size() + 8 + tail.size());
  const std::string position = box.substr(head.size(), 8);
  // Only 0-9 and upper-case A-F are accepted.
  for (const char digit : position) {
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(digit)) || (digit >= 'A' && digit <= 'F'))
        << "position " << position;
  }
  EXPECT_EQ(box.substr(head.size() + 8), tail) << text;
}

}  // namespace e2e

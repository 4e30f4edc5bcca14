// The file writer against the real system's refusals: an unprivileged user,
// a file-size limit, a full file system and a process killed mid-save. Each
// case runs in a forked child so that a changed identity, limit or mount
// namespace never leaks into the rest of the suite.

#include <gtest/gtest.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/expect_error.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "common/file_status.h"
#include "common/temp_dir.h"

namespace platform {
namespace {

using test_support::CreateMessage;
using test_support::kWriteMessage;
using test_support::OpenMessage;
using test_support::ReadBytes;
using test_support::StatOf;
using test_support::TempDir;
using test_support::WriteBytes;

constexpr uid_t kNobody = 65534;

// How a child's call ended, passed back as its exit code.
enum Outcome : int {
  kSucceeded = 0,
  kCreateError = 1,
  kWriteError = 2,
  kOpenError = 3,
  kOtherError = 4,
  kWrongMessage = 5,
  kSetupFailed = 6,
  kNotPermitted = 7,
  kFileDamaged = 8,
};

Outcome Classify(const std::function<void()>& body, const std::string& name) {
  try {
    body();
    return kSucceeded;
  } catch (const EFCreateError& e) {
    return e.message() == CreateMessage(name) ? kCreateError : kWrongMessage;
  } catch (const EWriteError& e) {
    return e.message() == kWriteMessage ? kWriteError : kWrongMessage;
  } catch (const EFOpenError& e) {
    return e.message() == OpenMessage(name) ? kOpenError : kWrongMessage;
  } catch (...) {
    return kOtherError;
  }
}

// Runs body in a forked child and returns its exit code.
int InChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Outcome AsNobody(const std::function<void()>& body, const std::string& name) {
  return static_cast<Outcome>(InChild([&] {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0) {
      return static_cast<int>(kSetupFailed);
    }
    return static_cast<int>(Classify(body, name));
  }));
}

class AsUnprivilegedUser : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "switching to another user needs root";
    ::chown(folder.path().c_str(), kNobody, kNobody);
  }
  // A file of the unprivileged user, or of root when owner is 0.
  void MakeFile(const std::string& name, mode_t mode, uid_t owner = kNobody, gid_t group = kNobody) {
    WriteBytes(name, "old");
    ::chown(name.c_str(), owner, group);
    ::chmod(name.c_str(), mode);
  }

  TempDir folder;
  std::string name = folder / "f.cfg";
};

TEST_F(AsUnprivilegedUser, ReadOnlyFileIsTheCreateErrorAndStaysAsItWas) {
  MakeFile(name, 0444);
  const ino_t inode = StatOf(name).st_ino;
  EXPECT_EQ(AsNobody([&] { ReplaceFileContent(name, "new"); }, name), kCreateError);
  EXPECT_EQ(ReadBytes(name), "old");
  EXPECT_EQ(StatOf(name).st_ino, inode);
  EXPECT_EQ(StatOf(name).st_mode & 07777, 0444u);
  EXPECT_EQ(folder.entries(), std::set<std::string>{"f.cfg"});
}

TEST_F(AsUnprivilegedUser, ReadOnlyFolderTakesNoNewFile) {
  ::chmod(folder.path().c_str(), 0555);
  EXPECT_EQ(AsNobody([&] { ReplaceFileContent(name, "new"); }, name), kCreateError);
  EXPECT_TRUE(folder.entries().empty());
}

TEST_F(AsUnprivilegedUser, ReadOnlyFolderAndReadOnlyFileIsTheCreateError) {
  MakeFile(name, 0444);
  ::chmod(folder.path().c_str(), 0555);
  EXPECT_EQ(AsNobody([&] { ReplaceFileContent(name, "new"); }, name), kCreateError);
  EXPECT_EQ(ReadBytes(name), "old");
}

TEST_F(AsUnprivilegedUser, WritableFileIsRewrittenInPlaceWhenARenameWouldChangeIt) {
  const struct {
    const char* behaviour;
    mode_t folderMode;
    uid_t owner;
    gid_t group;
  } cases[] = {
      {"read-only folder", 0555, kNobody, kNobody},
      {"file of another user", 0755, 0, 0},
      {"file of a group we are not in", 0755, kNobody, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    ::chmod(folder.path().c_str(), 0755);
    MakeFile(name, 0666, c.owner, c.group);
    ::chmod(folder.path().c_str(), c.folderMode);
    const ino_t inode = StatOf(name).st_ino;
    EXPECT_EQ(AsNobody([&] { ReplaceFileContent(name, "new content"); }, name), kSucceeded);
    const struct stat after = StatOf(name);
    EXPECT_EQ(ReadBytes(name), "new content");
    EXPECT_EQ(after.st_ino, inode);
    EXPECT_EQ(after.st_uid, c.owner);
    EXPECT_EQ(after.st_gid, c.group);
    EXPECT_EQ(folder.entries(), std::set<std::string>{"f.cfg"});
  }
}

TEST_F(AsUnprivilegedUser, UnreadableFileIsTheOpenError) {
  MakeFile(name, 0600, 0, 0);
  EXPECT_EQ(AsNobody([&] { ReadWholeFile(name); }, name), kOpenError);
}

// A file-size limit makes the kernel refuse bytes beyond it, like a full disk.
// Its signal keeps the default action (ending the process), as in a program
// that never heard of it: the writer alone must keep it from landing, and leave
// the thread's signal mask as it found it.
TEST(ReplaceFileContentSystem, FileSizeLimitIsTheWriteErrorAndKeepsTheOldFile) {
  for (const bool hardLinked : {false, true}) {
    SCOPED_TRACE(hardLinked ? "in place" : "beside");
    TempDir folder;
    const std::string name = folder / "f.cfg";
    WriteBytes(name, std::string(1000, 'o'));
    if (hardLinked) ::link(name.c_str(), (folder / "other.cfg").c_str());
    const std::string big(20000, 'n');
    const int outcome = InChild([&] {
      std::signal(SIGXFSZ, SIG_DFL);
      const rlimit limit{8192, 8192};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return static_cast<int>(kSetupFailed);
      // Within the limit a save works: the limit alone refuses the big one.
      if (Classify([&] { ReplaceFileContent(folder / "small.cfg", "small"); }, name) != kSucceeded) {
        return static_cast<int>(kOtherError);
      }
      const Outcome bigOutcome = Classify([&] { ReplaceFileContent(name, big); }, name);
      sigset_t blocked;
      sigset_t pending;
      ::sigprocmask(SIG_BLOCK, nullptr, &blocked);
      ::sigpending(&pending);
      if (sigismember(&blocked, SIGXFSZ) || sigismember(&pending, SIGXFSZ)) return static_cast<int>(kOtherError);
      return static_cast<int>(bigOutcome);
    });
    EXPECT_EQ(outcome, kWriteError) << "-1: ended by a signal";
    EXPECT_EQ(ReadBytes(name), std::string(1000, 'o'));
    std::set<std::string> expected{"f.cfg", "small.cfg"};
    if (hardLinked) expected.insert("other.cfg");
    EXPECT_EQ(folder.entries(), expected);
  }
}

// Fills a small private tmpfs and saves into it. Everything happens in the
// child: the mount lives in its own namespace and vanishes with it.
int SaveOnFullFileSystem(const std::string& mountPoint, bool hardLinked) {
  if (::unshare(CLONE_NEWNS) != 0) return kNotPermitted;
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return kNotPermitted;
  if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0) return kNotPermitted;

  const std::string name = mountPoint + "/f.cfg";
  const std::string old(1000, 'o');
  WriteBytes(name, old);
  if (hardLinked) ::link(name.c_str(), (mountPoint + "/other.cfg").c_str());
  {
    FILE* filler = std::fopen((mountPoint + "/filler").c_str(), "wb");
    const std::string block(4096, 'f');
    while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
    }
    if (filler) std::fclose(filler);
  }
  const Outcome outcome = Classify([&] { ReplaceFileContent(name, std::string(8000, 'n')); }, name);
  std::set<std::string> expected{"f.cfg", "filler"};
  if (hardLinked) expected.insert("other.cfg");
  std::set<std::string> present;
  for (const auto& entry : std::filesystem::directory_iterator(mountPoint)) present.insert(entry.path().filename());
  if (ReadBytes(name) != old || present != expected) return kFileDamaged;
  return outcome;
}

TEST(ReplaceFileContentSystem, FullFileSystemIsTheWriteErrorAndKeepsTheOldFile) {
  for (const bool hardLinked : {false, true}) {
    SCOPED_TRACE(hardLinked ? "in place" : "beside");
    TempDir folder;
    const int outcome = InChild([&] { return SaveOnFullFileSystem(folder.path(), hardLinked); });
    if (outcome == kNotPermitted) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    EXPECT_EQ(outcome, kWriteError);
  }
}

// A hard-linked file is rewritten in place. Saves into it from several
// processes at once follow one another under the file's lock, so the file
// always ends up holding one writer's whole text: never a shorter text with
// another's tail, never zero bytes after a truncation. A read meanwhile (the
// first half of every save) sees one whole text as well, never a save half
// done that the next save would then write back.
TEST(ReplaceFileContentSystem, ConcurrentInPlaceSavesLeaveOneWholeText) {
  TempDir folder;
  const std::string name = folder / "f.cfg";
  WriteBytes(name, "before");
  ASSERT_EQ(::link(name.c_str(), (folder / "other.cfg").c_str()), 0);
  constexpr int kWriters = 4;
  constexpr int kSavesPerWriter = 2;
  std::vector<std::string> texts;
  for (int writer = 0; writer < kWriters; ++writer) {
    // Different lengths: a shorter text written over a longer one must be cut.
    texts.push_back(std::string(20000 + 60000 * writer, static_cast<char>('a' + writer)) + "\r\n");
  }
  for (int round = 0; round < 25; ++round) {
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::close(start[1]);
        char go;
        (void)!::read(start[0], &go, 1);  // returns once the parent closes its end: all start together
        try {
          for (int save = 0; save < kSavesPerWriter; ++save) {
            ReplaceFileContent(name, texts[static_cast<std::size_t>((writer + save) % kWriters)]);
          }
        } catch (...) {
          ::_exit(1);
        }
        ::_exit(0);
      }
      writers.push_back(pid);
    }
    const pid_t reader = ::fork();
    if (reader == 0) {
      ::close(start[1]);
      char go;
      (void)!::read(start[0], &go, 1);
      for (int read = 0; read < 100; ++read) {
        const std::string content = ReadWholeFile(name);
        if (content != "before" && std::find(texts.begin(), texts.end(), content) == texts.end()) ::_exit(1);
      }
      ::_exit(0);
    }
    writers.push_back(reader);
    ::close(start[0]);
    ::close(start[1]);
    for (const pid_t pid : writers) {
      int status = -1;
      ::waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
    const std::string content = ReadBytes(name);
    ASSERT_NE(std::find(texts.begin(), texts.end(), content), texts.end())
        << "round " << round << ": " << content.size() << " bytes, starting " << content.substr(0, 8);
    EXPECT_EQ(StatOf(name).st_nlink, 2u);
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"f.cfg", "other.cfg"}));
  }
}

// A child saves two texts in turn until it is killed; whenever that happens,
// the file holds one of the texts whole (or the text from before the child).
TEST(ReplaceFileContentSystem, KilledSaveLeavesAWholeFile) {
  TempDir folder;
  const std::string name = folder / "f.cfg";
  const std::string before = "before";
  const std::string first(300000, 'a');
  const std::string second = std::string(150000, 'b') + "\r\n" + std::string(150000, 'c');
  WriteBytes(name, before);

  std::random_device seed;
  const unsigned seedValue = seed();
  SCOPED_TRACE("seed " + std::to_string(seedValue));
  std::mt19937 random(seedValue);
  std::uniform_int_distribution<int> pause(0, 3000);

  for (int round = 0; round < 100; ++round) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      for (;;) {
        ReplaceFileContent(name, first);
        ReplaceFileContent(name, second);
      }
    }
    ::usleep(static_cast<useconds_t>(pause(random)));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    const std::string content = ReadBytes(name);
    ASSERT_TRUE(content == before || content == first || content == second)
        << "round " << round << ": " << content.size() << " bytes";
  }
}

// A hard-linked file is rewritten in place, with a copy of its old text kept
// beside it. Killed at any moment (half of the kills fall while that copy
// exists), the next start finds the old or the new text whole; and where the
// game changed the file after the kill, the start leaves the game's text as it
// is, whatever the killed save left.
TEST(ReplaceFileContentSystem, KilledInPlaceSaveNeverUndoesALaterChange) {
  TempDir folder;
  const std::string name = folder / "f.cfg";
  const std::string first = "[a]\r\nname = first\r\n" + std::string(400000, 'a') + "\r\n";
  const std::string second = "[a]\r\nname = second\r\n" + std::string(300000, 'b') + "\r\n";
  WriteBytes(name, first);
  ASSERT_EQ(::link(name.c_str(), (folder / "other.cfg").c_str()), 0);

  std::random_device seed;
  const unsigned seedValue = seed();
  SCOPED_TRACE("seed " + std::to_string(seedValue));
  std::mt19937 random(seedValue);
  std::uniform_int_distribution<int> pause(0, 5000);
  const auto copyExists = [&] {
    const auto entries = folder.entries();
    return std::any_of(entries.begin(), entries.end(), [](const std::string& e) { return e.ends_with(".old"); });
  };

  int killedWhileCopied = 0;
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t pid = ::fork();
    if (pid == 0) {
      for (;;) {
        ReplaceFileContent(name, first);
        ReplaceFileContent(name, second);
      }
    }
    if (round % 2 == 0) {
      // Until the copy shows, unless the child has ended on its own.
      while (!copyExists() && ::waitpid(pid, nullptr, WNOHANG) == 0) {
      }
    } else {
      ::usleep(static_cast<useconds_t>(pause(random)));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    if (copyExists()) ++killedWhileCopied;

    if (round % 3 == 0) {
      // The game rewrites the file in place with a value of its own.
      const std::string game = ReadBytes(name) + "fov = " + std::to_string(round) + "\r\n";
      WriteBytes(name, game);
      ASSERT_TRUE(ReadWholeFile(name) == game) << "the game's change was undone";
    } else {
      const std::string content = ReadWholeFile(name);
      ASSERT_TRUE(content == first || content == second) << content.size() << " bytes";
    }
    ASSERT_EQ(folder.entries(), (std::set<std::string>{"f.cfg", "other.cfg"}));
    ASSERT_EQ(StatOf(name).st_nlink, 2u);
    WriteBytes(name, first);
  }
  EXPECT_GE(killedWhileCopied, 50) << "most kills that waited for the copy fell while it existed";
}

}  // namespace
}  // namespace platform

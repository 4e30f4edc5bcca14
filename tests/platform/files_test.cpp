// The file layer on a real file system: round trips, links, modes and the
// refusals that need no special privilege.

#include "platform/files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>

#include "common/expect_error.h"
#include "platform/errors.h"
#include "platform/save_leftovers.h"
#include "common/file_status.h"
#include "common/temp_dir.h"

namespace platform {
namespace {

using namespace std::string_literals;
using test_support::CreateMessage;
using test_support::OpenMessage;
using test_support::ReadBytes;
using test_support::StatOf;
using test_support::TempDir;
using test_support::Throws;
using test_support::WriteBytes;

// Sets the process umask for one test.
class ScopedUmask {
 public:
  // ::umask installs the new mask and returns the one it replaces; keeping that value lets the
  // destructor put it back, so the next test in the same process sees the mask it started with.
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(previous_); }

 private:
  mode_t previous_;
};

TEST(ReadWholeFile, ReturnsEveryByte) {
  TempDir folder;
  // The s suffix makes this a std::string that keeps the embedded NUL and every byte after it,
  // where a plain char literal would end at the NUL; lone CRs and the 70000-byte tail make a
  // reader that stops early or rewrites line ends fail the comparison.
  const std::string bytes = "[a]\r\nk=\x82\xA0\0tail\r\rlast"s + std::string(70000, 'x');
  WriteBytes(folder / "f.cfg", bytes);
  EXPECT_EQ(ReadWholeFile(folder / "f.cfg"), bytes);
  // An empty file reads as an empty string, not as an error.
  WriteBytes(folder / "empty.cfg", "");
  EXPECT_EQ(ReadWholeFile(folder / "empty.cfg"), "");
}

TEST(ReadWholeFile, UnreadableNamesTheFileAsPassed) {
  TempDir folder;
  ::mkdir((folder / "dir").c_str(), 0700);
  ::mkfifo((folder / "fifo").c_str(), 0600);
  // Each name fails differently: missing, a folder, a path through a folder, empty, and a FIFO.
  // The message must carry the name exactly as passed, with dir/.. unresolved and %s left as text.
  for (const std::string& name :
       {folder / "missing%s.cfg", folder / "dir", folder / "dir/../nothing", ""s, folder / "fifo"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Throws<EFOpenError>([&] { ReadWholeFile(name); }, OpenMessage(name)));
  }
}

TEST(IsExistingFile, RegularFilesExistFoldersAndMissingNamesDoNot) {
  TempDir folder;
  WriteBytes(folder / "file", "x");
  ::mkdir((folder / "dir").c_str(), 0700);
  ::symlink("file", (folder / "link").c_str());
  ::symlink("nothing", (folder / "dangling").c_str());
  ::symlink("dir", (folder / "dirlink").c_str());
  const struct {
    const char* name;
    bool exists;
  } cases[] = {
      {"file", true},      {"link", true},     {"dir", false},        {"dirlink", false},
      {"dangling", false}, {"missing", false}, {"file/under", false},  // a file used as a folder: ENOTDIR, nothing
                                                                       // there
  };
  // A link counts when it leads to a regular file; links to folders and dangling links do not.
  for (const auto& c : cases) EXPECT_EQ(IsExistingFile(folder / c.name), c.exists) << c.name;
  // An empty name answers false rather than throwing.
  EXPECT_FALSE(IsExistingFile(""));
}

// Neither a file nor a folder: reading it could hang or never end, and reading
// it as "missing" would let a save replace it.
TEST(IsExistingFile, OtherKindsAndFailedLookUpsAreTheOpenError) {
  TempDir folder;
  ::mkfifo((folder / "fifo").c_str(), 0600);
  ::symlink("loop", (folder / "loop").c_str());
  const std::string socketName = folder / "socket";
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // address is value-initialized, and copy stops one byte short of sun_path, so the last byte
  // stays zero and the path stays terminated.
  socketName.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  // A FIFO, a socket, a device, a link to itself and a 5000-byte name: the first three are other
  // kinds of file, the last two fail the look-up itself.
  for (const std::string& name :
       {folder / "fifo", socketName, "/dev/null"s, folder / "loop", folder / std::string(5000, 'n')}) {
    // The 5000-byte name is cut to keep the trace readable.
    SCOPED_TRACE(name.substr(0, 80));
    EXPECT_TRUE(Throws<EFOpenError>([&] { IsExistingFile(name); }, OpenMessage(name)));
  }
  ::close(sock);
}

TEST(ReadSymbolicLink, ReadsTargetsOfAnyLengthAndReportsNonLinks) {
  TempDir folder;
  // Lengths on both sides of 256, and far past it, make a reader that cuts the target at a fixed
  // size fail.
  for (const std::size_t length : {1u, 255u, 256u, 257u, 3000u}) {
    const std::string target(length, 't');
    ::symlink(target.c_str(), (folder / "link").c_str());
    EXPECT_EQ(ReadSymbolicLink(folder / "link"), target) << length;
    ::unlink((folder / "link").c_str());
  }
  WriteBytes(folder / "file", "x");
  // errno is cleared first so the check sees only what the call left: EINVAL, the value readlink
  // gives for a name that is not a link.
  errno = 0;
  EXPECT_FALSE(ReadSymbolicLink(folder / "file"));
  EXPECT_EQ(errno, EINVAL);
}

TEST(ReplaceFileContent, CreatesAMissingFileWithTheUmaskMode) {
  TempDir folder;
  // With mask 022 a new file gets 0666 & ~022 = 0644, the mode checked below.
  ScopedUmask mask(022);
  const std::string bytes = "[s]\r\nname=\x83\x5C\r\n\r\n\0end"s;
  ReplaceFileContent(folder / "new.cfg", bytes);
  EXPECT_EQ(ReadBytes(folder / "new.cfg"), bytes);
  EXPECT_EQ(StatOf(folder / "new.cfg").st_mode & 07777, 0644u);
  // Only the new name remains: no temporary file is left beside it.
  EXPECT_EQ(folder.entries(), std::set<std::string>{"new.cfg"});
}

TEST(ReplaceFileContent, ReplacesLongerShorterAndWithNothing) {
  TempDir folder;
  const std::string name = folder / "f.cfg";
  WriteBytes(name, "old content that is fairly long");
  // Shorter, much longer, empty, then short again: each round must cut away the previous tail
  // completely.
  for (const std::string& bytes : {"short"s, std::string(200000, 'L'), ""s, "again"s}) {
    ReplaceFileContent(name, bytes);
    EXPECT_EQ(ReadBytes(name), bytes);
  }
  EXPECT_EQ(folder.entries(), std::set<std::string>{"f.cfg"});
}

TEST(ReplaceFileContent, KeepsTheModeOfTheOldFile) {
  TempDir folder;
  // A new file would get 0666 & ~077 = 0600, so the 0604, 0640 and 0666 results can only come from
  // the old file's mode.
  ScopedUmask mask(077);
  for (const mode_t mode : {0640u, 0604u, 0666u, 0600u}) {
    // The name holds the mode in decimal, for example 0640 gives "m416".
    const std::string name = folder / ("m" + std::to_string(mode));
    WriteBytes(name, "old");
    ::chmod(name.c_str(), mode);
    ReplaceFileContent(name, "new");
    EXPECT_EQ(StatOf(name).st_mode & 07777, mode);
    EXPECT_EQ(ReadBytes(name), "new");
  }
}

TEST(ReplaceFileContent, WritesThroughSymbolicLinksAndKeepsThem) {
  TempDir folder;
  ::mkdir((folder / "sub").c_str(), 0700);
  WriteBytes(folder / "sub/real.cfg", "old");
  ::symlink("real.cfg", (folder / "sub/rel").c_str());                   // relative to its own folder
  ::symlink("sub/rel", (folder / "chain").c_str());                      // a link to a link
  ::symlink((folder / "chain").c_str(), (folder / "absolute").c_str());  // absolute
  ::symlink("sub/created.cfg", (folder / "dangling").c_str());

  // A relative link, a chain of links and an absolute link all lead to real.cfg; each must stay a
  // link, not be replaced by a regular file.
  for (const char* link : {"sub/rel", "chain", "absolute"}) {
    SCOPED_TRACE(link);
    const std::string bytes = std::string("via ") + link;
    ReplaceFileContent(folder / link, bytes);
    EXPECT_EQ(ReadBytes(folder / "sub/real.cfg"), bytes);
    EXPECT_TRUE(S_ISLNK(StatOf(folder / link).st_mode));
  }
  // The dangling link's target is created in sub, because the link's relative text is read from
  // the link's own folder.
  ReplaceFileContent(folder / "dangling", "made");
  EXPECT_EQ(ReadBytes(folder / "sub/created.cfg"), "made");
  EXPECT_TRUE(S_ISLNK(StatOf(folder / "dangling").st_mode));
  EXPECT_EQ(folder.entries("sub"), (std::set<std::string>{"created.cfg", "real.cfg", "rel"}));
  // Neither folder keeps a temporary file.
  EXPECT_EQ(folder.entries(), (std::set<std::string>{"absolute", "chain", "dangling", "sub"}));
}

TEST(ReplaceFileContent, LinkCycleIsTheCreateError) {
  TempDir folder;
  ::symlink("b", (folder / "a").c_str());
  ::symlink("a", (folder / "b").c_str());
  ::symlink("self", (folder / "self").c_str());
  for (const char* link : {"a", "self"}) {
    EXPECT_TRUE(Throws<EFCreateError>([&] { ReplaceFileContent(folder / link, "x"); }, CreateMessage(folder / link)));
  }
  // A failed save adds no file beside the links.
  EXPECT_EQ(folder.entries(), (std::set<std::string>{"a", "b", "self"}));
}

TEST(ReplaceFileContent, HardLinkedFileIsRewrittenInPlace) {
  TempDir folder;
  WriteBytes(folder / "one.cfg", "old old old");
  ::link((folder / "one.cfg").c_str(), (folder / "two.cfg").c_str());
  // The same inode and a link count of 2 afterwards show that the file was rewritten in place, not
  // renamed over.
  const ino_t inode = StatOf(folder / "one.cfg").st_ino;

  ReplaceFileContent(folder / "one.cfg", "new");
  EXPECT_EQ(ReadBytes(folder / "two.cfg"), "new");
  EXPECT_EQ(StatOf(folder / "one.cfg").st_ino, inode);
  EXPECT_EQ(StatOf(folder / "one.cfg").st_nlink, 2u);
  // Saving through the other name, with longer text, reaches the same inode.
  ReplaceFileContent(folder / "two.cfg", "a longer text than before");
  EXPECT_EQ(ReadBytes(folder / "one.cfg"), "a longer text than before");
  EXPECT_EQ(folder.entries(), (std::set<std::string>{"one.cfg", "two.cfg"}));
}

TEST(ReplaceFileContent, RefusalsAreTheCreateErrorAndChangeNothing) {
  TempDir folder;
  ::mkdir((folder / "dir").c_str(), 0700);
  ::mkfifo((folder / "fifo").c_str(), 0600);
  ::symlink("dir", (folder / "dirlink").c_str());
  WriteBytes(folder / "plain", "x");
  const struct {
    const char* behaviour;
    std::string name;
  } cases[] = {
      {"empty name", ""},
      {"directory", folder / "dir"},
      {"name ending in a slash", folder / "dir/"},
      {"not a regular file", folder / "fifo"},
      {"link to a directory", folder / "dirlink"},
      {"missing folder", folder / "no%sfolder/new.cfg"},
      {"file used as a folder", folder / "plain/new.cfg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    EXPECT_TRUE(Throws<EFCreateError>([&] { ReplaceFileContent(c.name, "x"); }, CreateMessage(c.name)));
  }
  // After every refusal the folder, dir and plain are exactly as before.
  EXPECT_EQ(folder.entries(), (std::set<std::string>{"dir", "dirlink", "fifo", "plain"}));
  EXPECT_TRUE(folder.entries("dir").empty());
  EXPECT_EQ(ReadBytes(folder / "plain"), "x");
}

TEST(ReplaceFileContent, MessageSubstitutesANameHoldingPercentSOnce) {
  TempDir folder;
  const std::string name = folder / "%s/%s.ini";
  // The name holds %s twice, and the message must show both literally: the name is inserted into
  // the message once, as text.
  EXPECT_TRUE(Throws<EFCreateError>([&] { ReplaceFileContent(name, "x"); },
                                    "ファイル " + folder.path() + "/%s/%s.ini を作成できません"));
}

TEST(ReplaceFileContent, RelativeNamesAreWrittenFromTheWorkingFolder) {
  TempDir folder;
  ::symlink("target.cfg", (folder / "link").c_str());
  // The working folder belongs to the whole process: change it in a child only.
  const pid_t pid = ::fork();
  // Only the child changes its working folder; it reports success through its exit code.
  if (pid == 0) {
    bool done = ::chdir(folder.path().c_str()) == 0;
    try {
      ReplaceFileContent("bare.cfg", "bare");
      ReplaceFileContent("./dotted.cfg", "dotted");
      // The link's relative target is resolved from the working folder, so target.cfg is created
      // there.
      ReplaceFileContent("link", "linked");
    } catch (...) {
      done = false;
    }
    ::_exit(done ? 0 : 1);
  }
  int status = -1;
  ::waitpid(pid, &status, 0);
  // A normal exit with code 0 makes the whole raw status 0.
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadBytes(folder / "bare.cfg"), "bare");
  EXPECT_EQ(ReadBytes(folder / "dotted.cfg"), "dotted");
  EXPECT_EQ(ReadBytes(folder / "target.cfg"), "linked");
  EXPECT_EQ(folder.entries(), (std::set<std::string>{"bare.cfg", "dotted.cfg", "link", "target.cfg"}));
}

// The kernel's form of a POSIX ACL: a version, then tag, permissions and id per entry.
std::string AccessControlList(std::initializer_list<std::array<std::uint32_t, 3>> entries) {
  std::string bytes;
  // Writes the lowest size bytes of value, least significant first; put(65534, 4) gives FE FF 00
  // 00.
  const auto put = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(2, 4);
  // Each entry takes 8 bytes, so five entries plus the 4-byte version make 44 bytes.
  for (const auto& [tag, permissions, id] : entries) {
    put(tag, 2);
    put(permissions, 2);
    put(id, 4);
  }
  return bytes;
}

std::optional<std::string> Attribute(const std::string& path, const char* name) {
  // getxattr returns the value's length or -1; a missing attribute, or one longer than 4096 bytes,
  // gives nullopt.
  std::string value(4096, '\0');
  const ssize_t size = ::getxattr(path.c_str(), name, value.data(), value.size());
  if (size < 0) return std::nullopt;
  value.resize(static_cast<std::size_t>(size));
  return value;
}

// A rename would drop the ACL (and with it the group bits it holds as its
// mask) and the user's attributes, unless they are carried to the new file.
TEST(ReplaceFileContent, CarriesTheAccessControlListAndUserAttributes) {
  TempDir folder;
  const std::string name = folder / "f.cfg";
  WriteBytes(name, "old");
  ::chmod(name.c_str(), 0640);
  // owner rw, user 65534 rw, owning group r, mask rw, others nothing
  const std::string acl = AccessControlList(
      {{0x01, 6, 0xFFFFFFFF}, {0x02, 6, 65534}, {0x04, 4, 0xFFFFFFFF}, {0x10, 6, 0xFFFFFFFF}, {0x20, 0, 0xFFFFFFFF}});
  // Setting this ACL also sets the file's group bits to its mask, rw, so the mode becomes 0660.
  if (::setxattr(name.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
    GTEST_SKIP() << "no POSIX ACLs on this file system";
  }
  ASSERT_EQ(::setxattr(name.c_str(), "user.origin", "game", 4, 0), 0);
  // An empty value must survive as present and empty, not vanish.
  ASSERT_EQ(::setxattr(name.c_str(), "user.empty", "", 0, 0), 0);
  const struct stat before = StatOf(name);
  // The ACL is compared as the kernel returns it, before and after the save.
  const auto aclBefore = Attribute(name, "system.posix_acl_access");

  ReplaceFileContent(name, "new");
  const struct stat after = StatOf(name);
  EXPECT_EQ(ReadBytes(name), "new");
  // A new inode means the writer made a new file, so the mode, ACL and attributes checked next
  // must have been copied over.
  EXPECT_NE(after.st_ino, before.st_ino);  // replaced whole, not rewritten in place
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(Attribute(name, "system.posix_acl_access"), aclBefore);
  EXPECT_EQ(Attribute(name, "user.origin"), "game");
  EXPECT_EQ(Attribute(name, "user.empty"), "");
  EXPECT_EQ(folder.entries(), std::set<std::string>{"f.cfg"});
}

// A folder's default ACL is for new files; a file that had no ACL of its own
// must not gain one because the save made a new file.
TEST(ReplaceFileContent, GivesNoInheritedAccessControlListToAFileThatHadNone) {
  TempDir folder;
  const std::string name = folder / "f.cfg";
  WriteBytes(name, "old");
  ::chmod(name.c_str(), 0644);
  // default: owner rw, user 65534 rw, owning group r, mask rw, others nothing
  const std::string inherited = AccessControlList(
      {{0x01, 6, 0xFFFFFFFF}, {0x02, 6, 65534}, {0x04, 4, 0xFFFFFFFF}, {0x10, 6, 0xFFFFFFFF}, {0x20, 0, 0xFFFFFFFF}});
  // The folder's default ACL would apply to a file newly created in it.
  if (::setxattr(folder.path().c_str(), "system.posix_acl_default", inherited.data(), inherited.size(), 0) != 0) {
    GTEST_SKIP() << "no POSIX ACLs on this file system";
  }
  ReplaceFileContent(name, "new");
  EXPECT_EQ(ReadBytes(name), "new");
  // nullopt: the file still has no access ACL; inheriting the default would also have set the
  // group bits to rw instead of 0644.
  EXPECT_EQ(Attribute(name, "system.posix_acl_access"), std::nullopt);
  EXPECT_EQ(StatOf(name).st_mode & 07777, 0644u);
  EXPECT_EQ(folder.entries(), std::set<std::string>{"f.cfg"});
}

// The inode flags of a file (chattr); nullopt where the file system has none.
std::optional<int> FlagsOf(const std::string& path) {
  // If open fails, fd is -1, so the ioctl fails too and the answer is nullopt.
  const int fd = ::open(path.c_str(), O_RDONLY);
  int flags = 0;
  const int result = ::ioctl(fd, FS_IOC_GETFLAGS, &flags);
  ::close(fd);
  if (result != 0) return std::nullopt;
  return flags;
}

TEST(ReplaceFileContent, CarriesUserSettableFileFlags) {
  TempDir folder;
  const std::string name = folder / "f.cfg";
  WriteBytes(name, "old");
  const auto before = FlagsOf(name);
  if (!before) GTEST_SKIP() << "no inode flags on this file system";
  const int fd = ::open(name.c_str(), O_RDONLY);
  // The flags already present are kept, and nodump and noatime are added on top of them.
  const int flags = *before | FS_NODUMP_FL | FS_NOATIME_FL;
  const bool set = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  if (!set) GTEST_SKIP() << "the nodump flag cannot be set here";
  const ino_t inode = StatOf(name).st_ino;
  ReplaceFileContent(name, "new");
  EXPECT_EQ(ReadBytes(name), "new");
  // A new inode means the flags had to be copied to the new file.
  EXPECT_NE(StatOf(name).st_ino, inode) << "replaced by a new file, not written in place";
  // value_or(0) turns a missing flag word into a failure of this check.
  EXPECT_EQ(FlagsOf(name).value_or(0) & (FS_NODUMP_FL | FS_NOATIME_FL), FS_NODUMP_FL | FS_NOATIME_FL);
}

// A temporary file left by a save that was killed is removed by the next save
// of the same file once its process is gone; anything else stays.
TEST(ReplaceFileContent, RemovesTemporariesOfKilledSavesOfTheSameFile) {
  // The child exits and is reaped at once, so its id names no running process.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child);
  // The parent of the test process is running, so its id is a living one.
  const std::string living = std::to_string(::getppid());
  TempDir folder;
  const std::string name = folder / "f.cfg";
  WriteBytes(name, "old");
  // Only the first entry has the full pattern: dot, this file's name, a dead id, a dash and twelve
  // letters or digits. Each other entry differs in exactly one way: a living id, another file,
  // eleven characters, a dot in the random part, an x before the id, no leading dot.
  const struct {
    std::string name;
    bool removed;
  } entries[] = {
      {".f.cfg." + dead + "-AbCdEfGh1234", true},      {".f.cfg." + living + "-AbCdEfGh1234", false},
      {".other.cfg." + dead + "-AbCdEfGh1234", false}, {".f.cfg." + dead + "-AbCdEfGh123", false},
      {".f.cfg." + dead + "-AbCdEf.h1234", false},     {".f.cfg.x" + dead + "-AbCdEfGh1234", false},
      {"f.cfg." + dead + "-AbCdEfGh1234", false},
  };
  std::set<std::string> expected = {"f.cfg"};
  for (const auto& entry : entries) {
    WriteBytes(folder / entry.name, "new text of another save");
    if (!entry.removed) expected.insert(entry.name);
  }
  ReplaceFileContent(name, "new");
  EXPECT_EQ(ReadBytes(name), "new");
  EXPECT_EQ(folder.entries(), expected);
}

const std::string kBefore = "[a]\r\nvolume = 50\r\nspeed = 1\r\n";
const std::string kAfter = "[a]\r\nvolume = 60\r\nspeed = 2\r\n";
// What an in-place write from kBefore to kAfter leaves when it is killed after the first value.
const std::string kTorn = "[a]\r\nvolume = 60\r\nspeed = 1\r\n";
const std::string kRandom = "AbCdEfGh1234";

// Writes the copy that an in-place write of folder/fileName from before to
// after keeps beside the file, as that write does; returns its name.
std::string WriteCopy(const TempDir& folder, const std::string& fileName, pid_t owner, const std::string& before,
                      const std::string& after, std::optional<leftovers::FileIdentity> file = std::nullopt) {
  // The copy names the file by its device and inode; a given identity makes it name some other
  // file, as if the file had been replaced since.
  const struct stat status = StatOf(folder / fileName);
  const leftovers::RecoveryCopy copy{fileName, file.value_or(leftovers::FileIdentity{status.st_dev, status.st_ino}),
                                     before, after};
  // The copy's name is derived from the temporary name that the writer with id owner and random
  // part kRandom would use.
  const std::string name = leftovers::RecoveryCopyName<char>(
      leftovers::TemporaryName<char>(fileName, static_cast<std::uint32_t>(owner), kRandom));
  // The copy holds a header, then the file name, the old text and the new text, readable by its
  // owner only.
  WriteBytes(folder / name, leftovers::Header(copy) + fileName + before + after);
  ::chmod((folder / name).c_str(), 0600);
  return name;
}

pid_t DeadProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// An in-place write that was killed left the copy of the old text beside the
// file. The next read puts the old text back only over what that write left,
// and only once its writer is gone, which the lock the writer holds on the
// copy tells whatever process id the copy's name shows.
TEST(ReadWholeFile, PutsBackOnlyWhatAKilledInPlaceWriteLeft) {
  const pid_t dead = DeadProcessId();
  const struct {
    const char* behaviour;
    std::string file;
    pid_t owner;
    bool writerRuns;
    bool fileReplacedSince;
    std::string expected;
    bool copyStays;
  } cases[] = {
      {"killed midway", kTorn, dead, false, false, kBefore, false},
      {"killed once the new text was whole", kAfter, dead, false, false, kAfter, false},
      {"killed midway, then the game changed a value", "[a]\r\nvolume = 60\r\nspeed = 7\r\n", dead, false, false,
       "[a]\r\nvolume = 60\r\nspeed = 7\r\n", false},
      {"killed whole, then the game added a line", kAfter + "fov = 90\r\n", dead, false, false, kAfter + "fov = 90\r\n",
       false},
      {"killed midway, then the file was replaced", kTorn, dead, false, true, kTorn, false},
      {"its id now names another process", kTorn, ::getppid(), false, false, kBefore, false},
      {"writer runs under an id that looks dead (pid namespace)", kTorn, dead, true, false, kTorn, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    TempDir folder;
    const std::string name = folder / "f.cfg";
    WriteBytes(name, c.file);
    // A second name makes the file one that is rewritten in place, and reading through other.cfg
    // shows that any restore reached the same inode.
    ASSERT_EQ(::link(name.c_str(), (folder / "other.cfg").c_str()), 0);
    const ino_t inode = StatOf(name).st_ino;
    // Identity {1, 2} matches no file here, so the copy describes a file that has since been
    // replaced.
    const auto replaced = c.fileReplacedSince ? std::optional(leftovers::FileIdentity{1, 2}) : std::nullopt;
    const std::string copy = WriteCopy(folder, "f.cfg", c.owner, kBefore, kAfter, replaced);
    // An exclusive flock on the copy stands for a writer that is still running, whatever its id
    // says; a closed descriptor holds no lock.
    const int writer = ::open((folder / copy).c_str(), O_RDONLY | O_CLOEXEC);
    if (c.writerRuns) {
      ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    }

    // In the case with a living parent id, the text is still put back because no lock is held: the
    // lock, not the id, decides.
    EXPECT_EQ(ReadWholeFile(name), c.expected);
    EXPECT_EQ(ReadBytes(folder / "other.cfg"), c.expected) << "through the file's own inode";
    EXPECT_EQ(StatOf(name).st_ino, inode);
    std::set<std::string> entries{"f.cfg", "other.cfg"};
    if (c.copyStays) entries.insert(copy);
    EXPECT_EQ(folder.entries(), entries);
    ::close(writer);
  }
}

// Only a regular file of ours, made for this very file, is a copy: anything
// else that carries a copy's name is left as it is, and so is the file.
TEST(ReadWholeFile, LeavesAloneWhatOnlyCarriesACopysName) {
  const pid_t dead = DeadProcessId();
  const std::string copyName = ".f.cfg." + std::to_string(dead) + "-" + kRandom + ".old";
  // Two names that share their first 200 bytes share the prefix of their leftovers.
  const std::string longName = std::string(210, 'x') + "-a.cfg";
  const std::string longOther = std::string(210, 'x') + "-b.cfg";
  const struct {
    const char* behaviour;
    std::string fileName;
    std::function<std::string(const TempDir&)> make;
  } cases[] = {
      {"empty file", "f.cfg",
       [&](const TempDir& folder) {
         WriteBytes(folder / copyName, "");
         return copyName;
       }},
      {"the old text alone", "f.cfg",
       [&](const TempDir& folder) {
         WriteBytes(folder / copyName, kBefore);
         return copyName;
       }},
      {"a copy with a changed byte", "f.cfg",
       [&](const TempDir& folder) {
         const std::string copy = WriteCopy(folder, "f.cfg", dead, kBefore, kAfter);
         std::string bytes = ReadBytes(folder / copy);
         // The last 58 bytes are the old and new texts, 29 bytes each, so size - 40 is byte 18 of
         // the stored old text, the s of speed.
         bytes[bytes.size() - 40] ^= 1;
         WriteBytes(folder / copy, bytes);
         return copy;
       }},
      {"a link to another copy", "f.cfg",
       [&](const TempDir& folder) {
         ::rename((folder / WriteCopy(folder, "f.cfg", dead, kBefore, kAfter)).c_str(), (folder / "elsewhere").c_str());
         ::symlink("elsewhere", (folder / copyName).c_str());
         return copyName;
       }},
      {"a second name of a copy", "f.cfg",
       [&](const TempDir& folder) {
         const std::string copy = WriteCopy(folder, "f.cfg", dead, kBefore, kAfter);
         ::link((folder / copy).c_str(), (folder / "elsewhere").c_str());
         return copy;
       }},
      {"a link to /dev/zero", "f.cfg",
       [&](const TempDir& folder) {
         ::symlink("/dev/zero", (folder / copyName).c_str());
         return copyName;
       }},
      {"a FIFO", "f.cfg",
       [&](const TempDir& folder) {
         ::mkfifo((folder / copyName).c_str(), 0600);
         return copyName;
       }},
      {"the copy of another file with the same first 200 bytes", longName,
       [&](const TempDir& folder) {
         // The copy is made for longOther, which is then removed, so only its name's prefix
         // matches longName's leftovers.
         WriteBytes(folder / longOther, kTorn);
         const std::string copy = WriteCopy(folder, longOther, dead, kBefore, kAfter);
         ::unlink((folder / longOther).c_str());
         return copy;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    TempDir folder;
    const std::string name = folder / c.fileName;
    // A genuine copy would turn kTorn back into kBefore, so getting kTorn back shows that the
    // entry was ignored.
    WriteBytes(name, kTorn);
    const std::string made = c.make(folder);
    const auto before = folder.entries();
    // The entry really exists, so the unchanged listing afterwards shows it was left in place.
    ASSERT_TRUE(before.contains(made));
    EXPECT_EQ(ReadWholeFile(name), kTorn);
    EXPECT_EQ(folder.entries(), before);
  }
}

TEST(ReplaceFileContent, RootKeepsAnotherUsersOwnership) {
  // Only root can give a file to another user, or save over it and keep that owner.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to own files for another user";
  TempDir folder;
  const std::string name = folder / "theirs.cfg";
  WriteBytes(name, "old");
  ::chown(name.c_str(), 65534, 65534);
  ::chmod(name.c_str(), 0640);
  ReplaceFileContent(name, "new");
  const struct stat after = StatOf(name);
  EXPECT_EQ(ReadBytes(name), "new");
  // A save that made a new file as root would leave root as its owner; the old owner, group and
  // mode must all remain.
  EXPECT_EQ(after.st_uid, 65534u);
  EXPECT_EQ(after.st_gid, 65534u);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
}

}  // namespace
}  // namespace platform

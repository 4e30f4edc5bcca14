// The large-page request: the kernel marks the memory it was asked about, so
// /proc/self/smaps shows whether the whole large pages inside a buffer were
// asked for, and a small buffer left alone.

#include "platform/large_buffers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;

// The kernel's flags ("hg": large pages asked for) of the mapping holding address.
std::string FlagsAt(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> start >> dash >> end && dash == '-' && line.find(' ') != std::string::npos &&
        line.find(':') > line.find(' ')) {
      inside = start <= at && at < end;
    } else if (inside && line.starts_with("VmFlags:")) {
      return line.substr(8) + " ";
    }
  }
  return {};
}

bool KernelTakesLargePageRequests() {
  std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  std::getline(setting, modes);
  return modes.find("[never]") == std::string::npos && !modes.empty();
}

TEST(PreferLargePages, MarksTheWholeLargePagesInsideALargeBuffer) {
  if (!KernelTakesLargePageRequests()) GTEST_SKIP() << "the kernel takes no large-page requests here";
  std::string buffer;
  buffer.reserve(16 * kLargePage);
  platform::PreferLargePages(buffer.data(), buffer.capacity());
  const auto start = reinterpret_cast<std::uintptr_t>(buffer.data());
  const auto firstWhole = (start + kLargePage - 1) & ~(kLargePage - 1);
  const char* inside = buffer.data() + (firstWhole - start);
  EXPECT_NE(FlagsAt(inside).find(" hg "), std::string::npos) << FlagsAt(inside);
  EXPECT_NE(FlagsAt(inside + 14 * kLargePage).find(" hg "), std::string::npos);
}

TEST(PreferLargePages, LeavesASmallBufferAlone) {
  if (!KernelTakesLargePageRequests()) GTEST_SKIP() << "the kernel takes no large-page requests here";
  std::string buffer;
  buffer.reserve(kLargePage + kLargePage / 2);
  platform::PreferLargePages(buffer.data(), buffer.capacity());
  EXPECT_EQ(FlagsAt(buffer.data() + kLargePage / 2).find(" hg "), std::string::npos);
}

// A list that grows: each buffer it moves into was asked for before the move.
TEST(PreferLargePages, ListsGrowIntoAskedForBuffers) {
  if (!KernelTakesLargePageRequests()) GTEST_SKIP() << "the kernel takes no large-page requests here";
  std::vector<std::uint64_t, platform::LargePageAllocator<std::uint64_t>> items;
  for (std::uint64_t item = 0; item < 4 * kLargePage / sizeof item; ++item) items.push_back(item);
  const char* last = reinterpret_cast<const char*>(items.data() + items.size() - 1);
  EXPECT_NE(FlagsAt(last - kLargePage).find(" hg "), std::string::npos) << FlagsAt(last - kLargePage);
  EXPECT_EQ(items[12345], 12345u);
}

}  // namespace

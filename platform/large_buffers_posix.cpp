#include "platform/large_buffers.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {

void PreferLargePages(void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
  // Large pages are 2 MB; only whole ones inside the buffer can be asked for,
  // and a buffer of two holds at least one wherever it starts.
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  if (size < 2 * kLargePage) return;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t end = (start + size) & ~(kLargePage - 1);
  if (end <= first) return;
  // Refused where the kernel has no such pages: the buffer works as before.
  madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

}  // namespace platform

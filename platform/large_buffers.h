#pragma once
// Buffers that hold a whole large file. Each 4 KB page of fresh memory costs a
// fault when it is first written, some 16,000 for a 64 MB file, and a large
// file passes through several such buffers (read, rewritten, read again).
// Where the system backs memory with large pages on request, ask for them.

#include <cstddef>
#include <memory>

namespace platform {

// A hint for the size bytes at data, before they are first written: back
// them with large pages where the system does that on request. Small buffers
// and systems without such requests are left alone; it never fails.
void PreferLargePages(void* data, std::size_t size);

// An allocator for a list that grows with a large file (one item per
// section, say): each buffer is asked for large pages before the list moves
// its items in, so growing costs a few faults per 2 MB instead of 512.
template <typename T>
class LargePageAllocator {
 public:
  using value_type = T;

  LargePageAllocator() = default;
  template <typename U>
  explicit(false) LargePageAllocator(const LargePageAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    T* items = std::allocator<T>().allocate(count);
    PreferLargePages(items, count * sizeof(T));
    return items;
  }
  void deallocate(T* items, std::size_t count) noexcept { std::allocator<T>().deallocate(items, count); }

  friend bool operator==(const LargePageAllocator&, const LargePageAllocator&) = default;
};

}  // namespace platform

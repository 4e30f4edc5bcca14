#pragma once
// Buffers that hold a whole large file. Each 4 KB page of fresh memory costs a
// fault when it is first written, some 16,000 for a 64 MB file, and a large
// file passes through several such buffers (read, rewritten, read again).
// Where the system backs memory with large pages on request, ask for them.

#include <cstddef>

namespace platform {

// A hint for the size bytes at data, before they are first written: back
// them with large pages where the system does that on request. Small buffers
// and systems without such requests are left alone; it never fails.
void PreferLargePages(void* data, std::size_t size);

}  // namespace platform

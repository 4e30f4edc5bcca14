#include "platform/large_buffers.h"

namespace platform {

// Windows gives large pages only to a process holding the right to lock
// memory, which a user's program does not have: nothing to ask for.
void PreferLargePages(void*, std::size_t) {}

}  // namespace platform

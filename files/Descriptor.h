#pragma once

#include <cstddef>

namespace tessarel {

// Reads and seeks on a file descriptor past any stdio buffer, as the C run-time of each
// system spells them. A read returns what has arrived (on a pipe or a terminal too):
// the count, 0 at the end, -1 with errno set.
long ReadFromDescriptor(int descriptor, char* into, std::size_t bytes);
// The new offset, -1 with errno set where the descriptor cannot seek (a pipe).
long long SeekDescriptor(int descriptor, long long offset, int whence);

} // namespace tessarel

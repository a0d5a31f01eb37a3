/*
 * Reads and seeks C run-time descriptors through the Windows run-time calls.
 */
#include "files/Descriptor.h"

#include <algorithm>
#include <climits>
#include <io.h>

namespace tessarel {

long ReadFromDescriptor(int descriptor, char* into, std::size_t bytes) {
    // A count above INT_MAX is capped, so one call reads at most that.
    return ::_read(descriptor, into, static_cast<unsigned>(std::min<std::size_t>(bytes, INT_MAX)));
}

long long SeekDescriptor(int descriptor, long long offset, int whence) {
    return ::_lseeki64(descriptor, offset, whence);
}

} // namespace tessarel

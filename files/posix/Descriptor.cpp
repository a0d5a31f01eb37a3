/*
 * Thin POSIX wrappers that pass a read or a seek on a descriptor straight to read and lseek and
 * widen the result; -1 still means failure.
 */
#include "files/Descriptor.h"

#include <unistd.h>

namespace tessarel {

long ReadFromDescriptor(int descriptor, char* into, std::size_t bytes) {
    return static_cast<long>(::read(descriptor, into, bytes));
}

long long SeekDescriptor(int descriptor, long long offset, int whence) {
    return static_cast<long long>(::lseek(descriptor, static_cast<off_t>(offset), whence));
}

} // namespace tessarel

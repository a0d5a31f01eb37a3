#pragma once

#include <cstddef>

namespace tessarel::cli {

// Input that changes on its way to the line reader (decoded, or with its first bytes
// already taken), read in pieces as a descriptor is.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to bytes of what has arrived: the count, 0 at the end, -1 with errno set.
    virtual long Read(char* into, std::size_t bytes) = 0;
};

} // namespace tessarel::cli

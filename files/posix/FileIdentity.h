/*
 * Turns a stat result into a FileIdentity of device, inode, size and modification time to the
 * nanosecond, so two stats of a path can be compared for equality.
 */
#pragma once

#include "files/FileRead.h"

#include <sys/stat.h>

namespace tessarel {

inline FileIdentity IdentityOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::uint64_t>(status.st_size),
            static_cast<std::int64_t>(status.st_mtim.tv_sec),
            static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
}

} // namespace tessarel

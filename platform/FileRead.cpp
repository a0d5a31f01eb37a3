/*
 * Reads a whole regular file through one descriptor, appending 8 KiB chunks until read returns
 * zero.
 */
#include "platform/FileRead.h"

#include "platform/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace tessarel {

FileRead ReadWholeFile(const std::string& path) {
    // O_NONBLOCK lets the open return at once on a FIFO without a writer, which the fstat check
    // then refuses. O_NOCTTY keeps a terminal from becoming the controlling one.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.IsOpen()) {
        // Only ENOENT counts as missing; any other failure, such as denied permission, is
        // Unusable.
        return {errno == ENOENT ? FileRead::Outcome::Missing : FileRead::Outcome::Unusable, {}};
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {FileRead::Outcome::Unusable, {}};
    }
    FileRead read{FileRead::Outcome::Read, {}};
    char buffer[8192];
    for (;;) {
        const ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
        if (count == 0) {
            return read;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return {FileRead::Outcome::Unusable, {}};
        }
        read.bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

} // namespace tessarel

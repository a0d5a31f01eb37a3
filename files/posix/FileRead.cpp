/*
 * Reads a whole regular file into memory up to a size limit, taking its identity from the same
 * open descriptor, and opens a file as a stdio stream for reading. Every failure carries the
 * system's words for its errno, or a fixed text where there is none.
 */
#include "files/FileRead.h"

#include "files/posix/FileDescriptor.h"
#include "files/posix/FileIdentity.h"
#include "files/posix/SystemReason.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>

namespace tessarel {
namespace {

FileRead Unusable(std::string reason) {
    return {FileRead::Outcome::Unusable, {}, std::move(reason)};
}

} // namespace

FileRead ReadWholeFile(const std::string& path, std::uint64_t sizeLimit) {
    // O_NONBLOCK keeps the open from hanging on a FIFO at the path, which the regular-file check
    // then refuses; O_NOCTTY keeps a terminal from becoming the controlling one.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.IsOpen()) {
        const int error = errno;
        // Only ENOENT counts as missing; any other open failure makes the file unusable.
        return {error == ENOENT ? FileRead::Outcome::Missing : FileRead::Outcome::Unusable,
                {},
                SystemReason(error)};
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) {
        return Unusable(SystemReason(errno));
    }
    if (S_ISDIR(status.st_mode)) {
        return Unusable(SystemReason(EISDIR));
    }
    if (!S_ISREG(status.st_mode)) {
        return Unusable("not a regular file");
    }
    // The identity comes from fstat before any byte is read, so it describes the file whose bytes
    // follow.
    FileRead read{FileRead::Outcome::Read, {}, {}, IdentityOf(status)};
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
            return Unusable(SystemReason(errno));
        }
        // Checked before appending: with a limit of 10, an 11-byte file fails on its first read,
        // while a file of exactly 10 bytes is read.
        if (read.bytes.size() + static_cast<std::size_t>(count) > sizeLimit) {
            return Unusable(TooLargeReason(sizeLimit));
        }
        read.bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

FileOpenedToRead OpenFileToRead(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    return {file, file ? std::string() : SystemReason(errno)};
}

} // namespace tessarel

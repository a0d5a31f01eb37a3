/*
 * Copies chosen extended attributes from a file at a path onto an open descriptor: the names are
 * listed, filtered to the user ones and the access list, and each value is read and set in turn.
 * Listing and reading each ask first for a size and then fetch, starting over when the data grew
 * between the two calls. A file system without extended attributes counts as having nothing to
 * copy.
 */
#include "files/posix/KeptAttributes.h"

#include "files/posix/SystemReason.h"

#include <cerrno>
#include <string_view>
#include <sys/xattr.h>

namespace tessarel {
namespace {

// Any other name, such as one under security. or trusted., is skipped.
bool IsKept(std::string_view name) {
    return name.starts_with("user.") || name == "system.posix_acl_access";
}

// ENOTSUP, from a file system without attributes, and ENOSYS, from a system without the calls,
// both mean nothing to copy.
bool IsUnsupported(int error) {
    return error == ENOTSUP || error == ENOSYS;
}

// The names of the file's attributes, each ended by a zero byte.
std::optional<std::string> NamesOf(const std::string& file, int& error) {
    for (;;) {
        const ssize_t size = ::listxattr(file.c_str(), nullptr, 0);
        if (size < 0) {
            error = errno;
            return std::nullopt;
        }
        // With no attributes the size is 0, the second call returns 0 too, and the empty list
        // leaves the copy loop nothing to do.
        std::string names(static_cast<std::size_t>(size), '\0');
        const ssize_t length = ::listxattr(file.c_str(), names.data(), names.size());
        if (length >= 0) {
            names.resize(static_cast<std::size_t>(length));
            return names;
        }
        if (errno != ERANGE) { // ERANGE: one was added meanwhile
            error = errno;
            return std::nullopt;
        }
    }
}

// The attribute's value; nullopt with error 0 where it went meanwhile.
std::optional<std::string> ValueOf(const std::string& file, const char* name, int& error) {
    for (;;) {
        const ssize_t size = ::getxattr(file.c_str(), name, nullptr, 0);
        if (size < 0) {
            // An attribute removed between listing and reading is no error: error 0 tells the
            // caller to skip it.
            error = errno == ENODATA ? 0 : errno;
            return std::nullopt;
        }
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t length = ::getxattr(file.c_str(), name, value.data(), value.size());
        if (length >= 0) {
            value.resize(static_cast<std::size_t>(length));
            return value;
        }
        if (errno != ERANGE) {
            error = errno == ENODATA ? 0 : errno;
            return std::nullopt;
        }
    }
}

} // namespace

std::optional<std::string> CopyKeptAttributes(const std::string& from, int to) {
    int error = 0;
    const std::optional<std::string> names = NamesOf(from, error);
    if (!names) {
        return IsUnsupported(error) ? std::nullopt : std::optional(SystemReason(error));
    }
    for (std::size_t start = 0; start < names->size();) {
        // Each name runs to its zero byte and the next starts one past it: "user.a\0user.b\0"
        // gives "user.a" at 0 and "user.b" at 7.
        const std::string name(names->c_str() + start);
        start += name.size() + 1;
        if (!IsKept(name)) {
            continue;
        }
        const std::optional<std::string> value = ValueOf(from, name.c_str(), error);
        if (!value) {
            if (error != 0) {
                return SystemReason(error);
            }
            continue;
        }
        // Failing to set any kept attribute ends the copy with the reason, so the replacement does
        // not go on with some of them missing.
        if (::fsetxattr(to, name.c_str(), value->data(), value->size(), 0) != 0) {
            return SystemReason(errno);
        }
    }
    return std::nullopt;
}

} // namespace tessarel

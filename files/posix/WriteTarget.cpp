/*
 * Resolves a path by hand to the open folder a write lands in and the name within it, following
 * links one name at a time with openat from the folder reached so far. Names wait in a queue; a
 * link's target goes in front of the rest, and an absolute one restarts at the root. A textual
 * path of the folder is kept alongside for naming new files in it. A link another user made in a
 * sticky, world-writable folder, more than 40 links, or any failed step ends the walk with a
 * reason.
 */
#include "files/posix/WriteTarget.h"

#include "files/posix/SystemReason.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tessarel {
namespace {

// The names of a path in order; empty ones and "." say nothing.
void PutInFront(std::string_view path, std::deque<std::string>& names) {
    std::vector<std::string> split;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (!name.empty() && name != ".") {
            split.emplace_back(name);
        }
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    // Inserted as one block at the front, so a link's names are walked before what came after it:
    // queue [b, c] and link "x/y" give [x, y, b, c].
    names.insert(names.begin(), split.begin(), split.end());
}

FileDescriptor OpenAsPlace(int folder, const char* name) {
    // O_PATH opens the folder only as a place to resolve names from, and O_NOFOLLOW keeps a link
    // from being followed here, since the walk resolves links itself.
    return FileDescriptor(::openat(folder, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

bool IsPlantedLink(int folder, const struct stat& link) {
    struct stat status {};
    if (::fstat(folder, &status) != 0) {
        // A folder that cannot be checked counts as no sticky folder, and the link is followed.
        return false;
    }
    // A link in /tmp made by another user is refused; one made by the folder's owner or by this
    // process's effective user is followed.
    return (status.st_mode & S_ISVTX) != 0 && (status.st_mode & S_IWOTH) != 0 &&
           link.st_uid != status.st_uid && link.st_uid != ::geteuid();
}

// Why a link names nothing a write could land in: an object with no name of its own (the
// pipe behind /dev/stdout) or no file at all.
std::string WhyNoFileBehind(const std::string& path) {
    struct stat status {};
    // stat follows the whole chain, so this reports what the last link finally names.
    if (::stat(path.c_str(), &status) == 0) {
        return S_ISFIFO(status.st_mode) ? "it is a pipe" : "not a regular file";
    }
    return "the link points to no file";
}

// What the link names. The system's own links (/proc/self) give no size, so the room for
// it grows until it fits.
std::optional<std::string> ReadLink(int folder, const std::string& name, const struct stat& link) {
    constexpr std::size_t kLongest = std::size_t{1} << 16;
    // Room starts at the size lstat gave plus one, at least 256, and doubles up to 65536; a result
    // that fills the room may be cut, so only a shorter one is taken.
    for (std::size_t room = std::max<std::size_t>(static_cast<std::size_t>(link.st_size) + 1, 256);
         room <= kLongest; room *= 2) {
        std::string target(room, '\0');
        const ssize_t length = ::readlinkat(folder, name.c_str(), target.data(), target.size());
        if (length < 0) {
            return std::nullopt;
        }
        if (static_cast<std::size_t>(length) < room) {
            target.resize(static_cast<std::size_t>(length));
            return target;
        }
    }
    errno = ENAMETOOLONG;
    return std::nullopt;
}

// The folder's path after one more name of the walk.
void Descend(std::vector<std::string>& folders, bool absolute, const std::string& name) {
    // ".." drops the last folder; at the root of an absolute path it drops nothing, while a
    // relative path keeps leading ones: [] then ".." gives [".."], then "a" gives ["..", "a"].
    if (name != "..") {
        folders.push_back(name);
    } else if (!folders.empty() && folders.back() != "..") {
        folders.pop_back();
    } else if (!absolute) {
        folders.push_back(name);
    }
}

std::string Joined(const std::vector<std::string>& folders, bool absolute) {
    // A relative path starts at ".", so [a, b] gives "./a/b"; an absolute empty list gives "/".
    std::string joined = absolute ? "" : ".";
    for (const std::string& folder : folders) {
        joined += "/" + folder;
    }
    return joined.empty() ? "/" : joined;
}

} // namespace

WriteTarget FindWriteTarget(const std::string& path) {
    // As many links as the system follows before it calls the path a loop.
    constexpr int kMostLinks = 40;
    WriteTarget target;
    // Each refusal leaves the folder closed, which the caller reads as failure, with the reason
    // beside it.
    const auto refused = [&](std::string reason) {
        target.folder = FileDescriptor(-1);
        target.reason = std::move(reason);
        return std::move(target);
    };
    std::deque<std::string> names;
    PutInFront(path, names);
    bool absolute = path.starts_with('/');
    std::vector<std::string> folders;
    // A step into a folder; false, with the reason, where the step fails.
    const auto step = [&](int from, const char* name) {
        FileDescriptor next = OpenAsPlace(from, name);
        if (!next.IsOpen()) {
            target.reason = SystemReason(errno);
            return false;
        }
        target.folder = std::move(next);
        return true;
    };
    if (!step(AT_FDCWD, absolute ? "/" : ".")) {
        return target;
    }
    int links = 0;
    for (;;) {
        // An empty queue, as for "/" or a link to "/", leaves "." to look up, so the target is the
        // folder itself, which the replace then refuses as a folder.
        const std::string name = names.empty() ? "." : names.front();
        if (!names.empty()) {
            names.pop_front();
        }
        struct stat status {};
        if (::fstatat(target.folder.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            const int error = errno;
            // A missing name is allowed only as the last one, where a new file will be made.
            if (error != ENOENT || !names.empty()) {
                return refused(SystemReason(error));
            }
            // Where the missing last name came from a link, as /dev/stdout naming a pipe, no file
            // is made; the reason comes from a stat of the path as given.
            if (links > 0) {
                return refused(WhyNoFileBehind(path));
            }
        } else if (S_ISLNK(status.st_mode)) {
            if (IsPlantedLink(target.folder.Get(), status)) {
                return refused(std::string(kPlantedLinkReason));
            }
            // A loop of links, such as a link to itself, ends at the 41st link with ELOOP.
            if (++links > kMostLinks) {
                return refused(SystemReason(ELOOP));
            }
            const std::optional<std::string> link = ReadLink(target.folder.Get(), name, status);
            if (!link) {
                return refused(SystemReason(errno));
            }
            // An absolute target restarts at the root and forgets the folders walked; a relative
            // one goes on from the link's own folder.
            if (link->starts_with('/')) {
                absolute = true;
                folders.clear();
                if (!step(AT_FDCWD, "/")) {
                    return refused(target.reason);
                }
            }
            PutInFront(*link, names);
            continue;
        }
        // The last name is not opened here: it may be missing or a file, and the caller opens it
        // from the folder.
        if (names.empty()) {
            target.folderName = Joined(folders, absolute);
            target.name = name;
            return target;
        }
        if (!step(target.folder.Get(), name.c_str())) {
            return refused(target.reason);
        }
        // Descend runs only after the step succeeds, so folderName stays in step with the open
        // folder.
        Descend(folders, absolute, name);
    }
}

} // namespace tessarel

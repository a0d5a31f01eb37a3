#pragma once

#include "files/posix/FileDescriptor.h"

#include <string>
#include <string_view>

namespace tessarel {

// Where a write to a path lands: the folder that holds the file (or will hold it) and
// the file's name there. The path is walked one name at a time, as the system walks it,
// and a link on the way is followed only where the rule for planted links allows.
struct WriteTarget {
    FileDescriptor folder{-1}; // open as a place only; not open when reason says why
    std::string folderName;    // the folder's path, links resolved: "/srv/work", "."
    std::string name;          // the file's name in the folder
    std::string reason;        // when the path leads to no place for a file

    std::string Path() const { return (folderName == "/" ? "" : folderName) + "/" + name; }
};

// The rule the kernel keeps for protected links, for every link on the way, the file's
// own and any folder's: in a sticky folder anyone may write to, a link that a third user
// put there is not followed, so that no one can steer another's write into a folder or a
// file of their choosing. A link that names nothing, and one that names no file a write
// could land in (the pipe behind /dev/stdout), is no target either.
WriteTarget FindWriteTarget(const std::string& path);

inline constexpr std::string_view kPlantedLinkReason =
    "it is a link that another user put in a folder anyone may write to";

} // namespace tessarel

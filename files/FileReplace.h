#pragma once

#include "files/FileRead.h"

#include <optional>
#include <string>
#include <string_view>

namespace tessarel {

struct FileReplaced {
    bool replaced = false;
    // When not replaced: a file stands at the path holding what it held before. False
    // where there never was one.
    bool leftAsItWas = false;
    std::string reason;        // when not replaced: why, in the system's words
    bool lockedFolder = false; // refused since the folder takes no new file

    explicit operator bool() const { return replaced; }
};

// Puts contents in the place of the file at path in one step: they go to a new file in
// the same folder, are flushed to the disk and the new file is renamed over the old one,
// so the path holds the old or the new contents whatever happens meanwhile (a crash, a
// kill, a full disk). A link is followed and the file it names is replaced, but for one
// that another user put in a sticky folder anyone may write to, whether it stands for the
// file or for a folder on the way. An existing file keeps its permission bits and, where
// the writer may set it, its owner.
//
// Fails, leaving the file as it was, when the file may not or cannot be written: the
// folder is missing or not writable, something other than a regular file stands at the
// path, or the file is read-only. A file counts as read-only when the writer lacks write
// permission or when no one has a write bit, which also holds for root, who would
// otherwise overwrite any file.
//
// Where the folder takes no new file but the file itself may be written, the file is
// overwritten in place when lockedFolder says so: room for the new contents is taken
// first, then they are written and flushed. That is not one step, but it is the only way
// such a file can be saved at all. Otherwise the write is refused with the reason
// LockedFolderReason gives.
//
// With asRead, the file must still be the one read (the same file, size and time) just
// before it is replaced; one that another writer changed meanwhile is refused and left as
// that writer left it. kNoFileRead, for a file found missing: there must still be none.
enum class InLockedFolder { UpdateInPlace, Refuse };
FileReplaced ReplaceFileContents(const std::string& path, std::string_view contents,
                                 InLockedFolder lockedFolder = InLockedFolder::UpdateInPlace,
                                 const std::optional<FileIdentity>& asRead = std::nullopt);

inline constexpr std::string_view kChangedSinceReadReason =
    "it changed after it was read, so nothing was written";

// Why a file in a folder that takes no new file was refused: "the folder takes no new
// file (Permission denied)".
inline std::string LockedFolderReason(std::string_view systemReason) {
    return "the folder takes no new file (" + std::string(systemReason) + ")";
}

} // namespace tessarel

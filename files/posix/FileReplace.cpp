#include "files/FileReplace.h"

#include "encoding/AsciiText.h"
#include "files/posix/FileDescriptor.h"
#include "files/posix/FileIdentity.h"
#include "files/posix/KeptAttributes.h"
#include "files/posix/RemovedOnSignal.h"
#include "files/posix/SystemReason.h"
#include "files/posix/WriteTarget.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tessarel {
namespace {

FileReplaced Refused(bool leftAsItWas, std::string reason) {
    return {false, leftAsItWas, std::move(reason)};
}

FileReplaced Replaced() {
    return {true, false, {}};
}

std::optional<std::string> WhyNotReplaceable(const WriteTarget& file, const struct stat& status) {
    if (S_ISDIR(status.st_mode)) {
        return SystemReason(EISDIR);
    }
    if (!S_ISREG(status.st_mode)) {
        return "not a regular file";
    }
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return "the file is read-only";
    }
    if (::faccessat(file.folder.Get(), file.name.c_str(), W_OK, AT_EACCESS) != 0) {
        return SystemReason(errno);
    }
    return std::nullopt;
}

// ".name.1a2b3c4d", with the name cut (at a character's start) where the whole would be
// longer than the folder allows.
std::string TemporaryName(int folder, std::string_view name, unsigned random) {
    constexpr std::size_t kAddedBytes = 10; // the leading dot and ".%08x"
    const long limit = ::fpathconf(folder, _PC_NAME_MAX);
    const std::size_t nameMax = limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
    std::size_t kept = std::min(name.size(), nameMax > kAddedBytes ? nameMax - kAddedBytes : 0);
    while (kept > 0 && kept < name.size() &&
           (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) {
        --kept;
    }
    std::string temporary = ".";
    temporary.append(name.substr(0, kept)).append(".");
    AppendHexDigits(temporary, random, 8);
    return temporary;
}

// A new file beside the target, of a name no other writer uses, so two copies writing at
// once do not mix their bytes; its name in the folder.
std::optional<std::string> CreateUniqueFile(const WriteTarget& beside, mode_t mode,
                                            int& descriptor) {
    std::random_device entropy;
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string temporary = TemporaryName(beside.folder.Get(), beside.name, entropy());
        descriptor = ::openat(beside.folder.Get(), temporary.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0) {
            return temporary;
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool WriteAll(int descriptor, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t count = ::write(descriptor, contents.data(), contents.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// The owner first: a change of owner clears the set-user-ID and set-group-ID bits, which
// the mode then sets again. Only root may give a file away; for anyone else the owner
// change fails and the file stays theirs. The access list before the mode: until then
// the copy is the owner's alone, and the mode then matches the list. A list or attribute
// that cannot be kept stops the replace. Where the mode cannot be set (some file
// systems have none), the file may go on only if it is not open to more than the old.
std::optional<std::string> TakeOverOwnerAndMode(int descriptor, const std::string& file,
                                                const struct stat& old) {
    [[maybe_unused]] const int ownerKept = ::fchown(descriptor, old.st_uid, old.st_gid);
    if (const std::optional<std::string> reason = CopyKeptAttributes(file, descriptor)) {
        return "its access list or extended attributes cannot be kept (" + *reason + ")";
    }
    if (::fchmod(descriptor, old.st_mode & 07777) == 0) {
        return std::nullopt;
    }
    const int error = errno;
    struct stat now {};
    if (::fstat(descriptor, &now) != 0 || (now.st_mode & 07777 & ~old.st_mode) != 0) {
        return SystemReason(error);
    }
    return std::nullopt;
}

bool StillAsRead(const WriteTarget& file, const FileIdentity& asRead) {
    struct stat now {};
    if (::fstatat(file.folder.Get(), file.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT && asRead == kNoFileRead;
    }
    return IdentityOf(now) == asRead;
}

// The rename is durable only once the folder's entry is on the disk too. A failure here
// leaves a whole file in place either way, so it is not reported.
void FlushFolder(int folder) {
    const FileDescriptor directory(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.IsOpen()) {
        ::fsync(directory.Get());
    }
}

// For a writable file in a folder that takes no new file: the bytes go over the old ones.
// Not atomic (a crash midway leaves a mix), but the only way such a file can change.
// The room for a longer text is taken first, so a full disk still leaves the file whole.
FileReplaced UpdateInPlace(const WriteTarget& file, const struct stat& old,
                           std::string_view contents) {
    FileDescriptor output(::openat(file.folder.Get(), file.name.c_str(),
                                   O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
    if (!output.IsOpen()) {
        return Refused(true, SystemReason(errno));
    }
    const auto size = static_cast<off_t>(contents.size());
    if (size > old.st_size) {
        const int error = ::posix_fallocate(output.Get(), old.st_size, size - old.st_size);
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL) {
            [[maybe_unused]] const int restored = ::ftruncate(output.Get(), old.st_size);
            return Refused(true, SystemReason(error));
        }
    }
    if (!WriteAll(output.Get(), contents) || ::ftruncate(output.Get(), size) != 0) {
        return Refused(false, SystemReason(errno));
    }
    // The write cleared a set-user-ID bit where the writer is not root; the owner may set
    // it again.
    [[maybe_unused]] const int modeKept = ::fchmod(output.Get(), old.st_mode & 07777);
    if (::fsync(output.Get()) != 0) {
        return Refused(false, SystemReason(errno));
    }
    if (!output.Close()) {
        return Refused(false, SystemReason(errno));
    }
    return Replaced();
}

} // namespace

FileReplaced ReplaceFileContents(const std::string& path, std::string_view contents,
                                 InLockedFolder lockedFolder,
                                 const std::optional<FileIdentity>& asRead) {
    if (path.empty()) {
        return Refused(false, SystemReason(ENOENT));
    }
    const WriteTarget file = FindWriteTarget(path);
    if (!file.folder.IsOpen()) {
        return Refused(false, file.reason);
    }
    struct stat old {};
    const bool exists =
        ::fstatat(file.folder.Get(), file.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) {
        return Refused(false, SystemReason(errno));
    }
    if (exists) {
        if (const std::optional<std::string> reason = WhyNotReplaceable(file, old)) {
            return Refused(S_ISREG(old.st_mode), *reason);
        }
    }
    // A new file gets the mode of any new file (0666 less the umask) from the start; a
    // copy of an existing one is the owner's alone until it has the old file's mode.
    int descriptor = -1;
    RemovedOnSignal removedOnSignal;
    const std::optional<std::string> temporary =
        CreateUniqueFile(file, exists ? 0600 : 0666, descriptor);
    const int error = errno;
    const std::string temporaryPath = temporary ? file.folderName + "/" + *temporary : "";
    removedOnSignal.Watch(temporary ? temporaryPath.c_str() : nullptr);
    if (!temporary) {
        if (exists && (error == EACCES || error == EPERM)) {
            if (lockedFolder == InLockedFolder::Refuse) {
                return {false, true, LockedFolderReason(SystemReason(error)), true};
            }
            if (asRead && IdentityOf(old) != *asRead) {
                return Refused(true, std::string(kChangedSinceReadReason));
            }
            return UpdateInPlace(file, old, contents);
        }
        return Refused(exists, SystemReason(error));
    }
    FileDescriptor output(descriptor);
    // The bytes first: a write by anyone but root clears the set-user-ID bit again.
    std::optional<std::string> failure;
    if (!WriteAll(output.Get(), contents)) {
        failure = SystemReason(errno);
    }
    if (!failure && exists) {
        failure = TakeOverOwnerAndMode(output.Get(), file.Path(), old);
    }
    if (!failure && ::fsync(output.Get()) != 0) {
        failure = SystemReason(errno);
    }
    if (!output.Close() && !failure) {
        failure = SystemReason(errno);
    }
    if (!failure && asRead && !StillAsRead(file, *asRead)) {
        failure = std::string(kChangedSinceReadReason);
    }
    if (!failure && ::renameat(file.folder.Get(), temporary->c_str(), file.folder.Get(),
                               file.name.c_str()) != 0) {
        failure = SystemReason(errno);
    }
    if (failure) {
        ::unlinkat(file.folder.Get(), temporary->c_str(), 0);
        return Refused(exists, *failure);
    }
    FlushFolder(file.folder.Get());
    return Replaced();
}

} // namespace tessarel

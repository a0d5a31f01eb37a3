#include "ini/FileReplace.h"

#include "ini/posix/FileDescriptor.h"
#include "ini/posix/SystemReason.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tessarel {
namespace {

// The file a write lands in: the path itself, or what a link at the path names.
std::optional<std::string> FileBehind(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
        return path;
    }
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                               &std::free);
    if (!resolved) {
        return std::nullopt; // a dangling link: replacing the link itself would surprise
    }
    return std::string(resolved.get());
}

std::string FolderOf(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : file.substr(0, slash);
}

std::string NameOf(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

FileReplaced Refused(bool leftAsItWas, std::string reason) {
    return {false, leftAsItWas, std::move(reason)};
}

std::optional<std::string> WhyNotReplaceable(const std::string& file, const struct stat& status) {
    if (S_ISDIR(status.st_mode)) {
        return SystemReason(EISDIR);
    }
    if (!S_ISREG(status.st_mode)) {
        return "not a regular file";
    }
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return "the file is read-only";
    }
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) {
        return SystemReason(errno);
    }
    return std::nullopt;
}

// A new file of a name no other writer uses, so two copies writing at once do not mix
// their bytes. Created with 0666 so that the umask applies as to any new file.
std::optional<std::string> CreateUniqueFile(const std::string& folder, const std::string& name,
                                            int& descriptor) {
    std::random_device entropy;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(entropy()));
        std::string temporary = folder + "/." + name + suffix;
        descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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

void KeepPermissionsAndOwner(int descriptor, const struct stat& old) {
    ::fchmod(descriptor, old.st_mode & 07777);
    // Only root may give a file away; for anyone else this fails and the file stays theirs.
    [[maybe_unused]] const int ownerKept = ::fchown(descriptor, old.st_uid, old.st_gid);
}

// The rename is durable only once the folder's entry is on the disk too. A failure here
// leaves a whole file in place either way, so it is not reported.
void FlushFolder(const std::string& folder) {
    const FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.IsOpen()) {
        ::fsync(directory.Get());
    }
}

} // namespace

FileReplaced ReplaceFileContents(const std::string& path, std::string_view contents) {
    const std::optional<std::string> file = FileBehind(path);
    if (!file) {
        return Refused(false, "the link points to no file");
    }
    struct stat old {};
    const bool exists = ::stat(file->c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        return Refused(false, SystemReason(errno));
    }
    if (exists) {
        if (const std::optional<std::string> reason = WhyNotReplaceable(*file, old)) {
            return Refused(true, *reason);
        }
    }
    const std::string folder = FolderOf(*file);
    int descriptor = -1;
    const std::optional<std::string> temporary =
        CreateUniqueFile(folder, NameOf(*file), descriptor);
    if (!temporary) {
        return Refused(exists, SystemReason(errno));
    }
    FileDescriptor output(descriptor);
    if (exists) {
        KeepPermissionsAndOwner(output.Get(), old);
    }
    int error = 0;
    if (!WriteAll(output.Get(), contents) || ::fsync(output.Get()) != 0) {
        error = errno;
    }
    if (!output.Close() && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary->c_str(), file->c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary->c_str());
        return Refused(exists, SystemReason(error));
    }
    FlushFolder(folder);
    return {true, false, {}};
}

} // namespace tessarel

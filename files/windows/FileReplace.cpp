/*
 * Replaces a file's contents as a whole: the new bytes go to a fresh file beside it, are flushed,
 * and then take the old file's place in one step. Just before that step the file is compared with
 * the identity it had when read, and a change since refuses the write. Where the folder takes no
 * new file but the file exists, its contents are overwritten in place unless the caller asked for
 * a refusal. Each refusal says whether the old file was left as it was.
 */
#include "files/FileReplace.h"

#include "encoding/WidePath.h"
#include "files/windows/FileHandle.h"
#include "files/windows/FileIdentity.h"
#include "files/windows/SystemReason.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <utility>

namespace tessarel {
namespace {

FileReplaced Refused(bool leftAsItWas, std::string reason) {
    return {false, leftAsItWas, std::move(reason)};
}

std::wstring FolderOf(const std::wstring& file) {
    const std::size_t separator = file.find_last_of(L"\\/");
    // A name without a separator lies in the current folder, so "a.txt" gives "."; both slash
    // kinds count.
    return separator == std::wstring::npos ? L"." : file.substr(0, separator);
}

std::wstring NameOf(const std::wstring& file) {
    const std::size_t separator = file.find_last_of(L"\\/");
    return separator == std::wstring::npos ? file : file.substr(separator + 1);
}

std::optional<std::string> WhyNotReplaceable(DWORD attributes) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::strerror(EISDIR);
    }
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
        return "not a regular file";
    }
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return "the file is read-only";
    }
    return std::nullopt;
}

// A new file of a name no other writer uses, so two copies writing at once do not mix
// their bytes.
std::optional<std::wstring> CreateUniqueFile(const std::wstring& file, HANDLE& handle,
                                             DWORD& error) {
    std::random_device entropy;
    // Up to 16 random names are tried; only a name already taken moves on, and any other failure
    // ends the search with error set.
    for (int attempt = 0; attempt < 16; ++attempt) {
        wchar_t suffix[16];
        std::swprintf(suffix, sizeof suffix / sizeof suffix[0], L".%08x",
                      static_cast<unsigned>(entropy()));
        // The file's own name behind a dot, in its own folder: "C:\w\a.txt" gives
        // "C:\w\.a.txt.1f2e3d4c", so the final move stays within one folder.
        std::wstring temporary = FolderOf(file) + L"\\." + NameOf(file) + suffix;
        // CREATE_NEW fails on a name that exists instead of opening it, and no sharing keeps other
        // openers out.
        handle = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            return temporary;
        }
        error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool WriteAll(HANDLE file, std::string_view contents) {
    while (!contents.empty()) {
        // At most 1 MiB per call keeps the count within a DWORD; a call that writes nothing fails
        // rather than looping.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(contents.size(), 1 << 20));
        DWORD count = 0;
        if (!::WriteFile(file, contents.data(), chunk, &count, nullptr) || count == 0) {
            return false;
        }
        contents.remove_prefix(count);
    }
    return true;
}

bool StillAsRead(const std::wstring& path, const FileIdentity& asRead) {
    const FileHandle file(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen()) {
        // Not finding the file still matches when it was missing at the read too; any other open
        // failure counts as a change.
        return ::GetLastError() == ERROR_FILE_NOT_FOUND && asRead == kNoFileRead;
    }
    return IdentityOf(file.Get()) == asRead;
}

// ReplaceFileW keeps the old file's attributes, security and creation time; where the
// file system cannot do that, a plain replacing move is still one step.
bool PutInPlace(const std::wstring& temporary, const std::wstring& file, bool exists) {
    // ReplaceFileW is tried only on an existing file; for a new file, or when it fails, the move
    // does the work.
    if (exists && ::ReplaceFileW(file.c_str(), temporary.c_str(), nullptr,
                                 REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        return true;
    }
    return ::MoveFileExW(temporary.c_str(), file.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// Where the folder takes no new file but the file itself may be written, its contents
// are overwritten: not in one step, so the room is taken first and a full disk leaves
// the old contents whole.
FileReplaced UpdateInPlace(const std::wstring& file, std::string_view contents) {
    FileHandle output(::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!output.IsOpen()) {
        return Refused(true, SystemReason(::GetLastError()));
    }
    LARGE_INTEGER oldSize{};
    if (!::GetFileSizeEx(output.Get(), &oldSize)) {
        return Refused(true, SystemReason(::GetLastError()));
    }
    LARGE_INTEGER size{};
    size.QuadPart = static_cast<LONGLONG>(contents.size());
    const LARGE_INTEGER start{};
    // Only growth needs the room; setting the end at the new size before writing makes a full disk
    // fail while the old bytes are still untouched.
    if (size.QuadPart > oldSize.QuadPart &&
        (!::SetFilePointerEx(output.Get(), size, nullptr, FILE_BEGIN) ||
         !::SetEndOfFile(output.Get()))) {
        const DWORD error = ::GetLastError();
        // Cut back to the old size, so the failed growth leaves the file as it was.
        if (::SetFilePointerEx(output.Get(), oldSize, nullptr, FILE_BEGIN)) {
            ::SetEndOfFile(output.Get());
        }
        return Refused(true, SystemReason(error));
    }
    // The first write destroys the old contents, so any failure from here reports the file as
    // changed; SetEndOfFile trims a longer old file, 10 bytes down to a new 4.
    if (!::SetFilePointerEx(output.Get(), start, nullptr, FILE_BEGIN) ||
        !WriteAll(output.Get(), contents) || !::SetEndOfFile(output.Get()) ||
        !::FlushFileBuffers(output.Get()) || !output.Close()) {
        return Refused(false, SystemReason(::GetLastError()));
    }
    return {true, false, {}};
}

} // namespace

FileReplaced ReplaceFileContents(const std::string& path, std::string_view contents,
                                 InLockedFolder lockedFolder,
                                 const std::optional<FileIdentity>& asRead) {
    const std::optional<std::wstring> file = WidePath(path);
    if (!file || file->empty()) {
        return Refused(false, "the name is not UTF-8");
    }
    const DWORD attributes = ::GetFileAttributesW(file->c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists && ::GetLastError() != ERROR_FILE_NOT_FOUND) {
        return Refused(false, SystemReason(::GetLastError())); // e.g. a missing folder
    }
    if (exists) {
        if (const std::optional<std::string> reason = WhyNotReplaceable(attributes)) {
            return Refused((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0, *reason);
        }
    }
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD error = 0;
    const std::optional<std::wstring> temporary = CreateUniqueFile(*file, handle, error);
    if (!temporary) {
        // Denied access to create beside an existing file means the folder is locked; the caller
        // decides between refusing and overwriting in place.
        if (exists && error == ERROR_ACCESS_DENIED) {
            if (lockedFolder == InLockedFolder::Refuse) {
                return {false, true, LockedFolderReason(SystemReason(error)), true};
            }
            // The overwrite has no later point at which to stop, so the identity is checked first.
            if (asRead && !StillAsRead(*file, *asRead)) {
                return Refused(true, std::string(kChangedSinceReadReason));
            }
            return UpdateInPlace(*file, contents);
        }
        return Refused(exists, SystemReason(error));
    }
    FileHandle output(handle);
    // Each failure before the move deletes the fresh file; the old one is reported left as it was
    // when it existed.
    if (!WriteAll(output.Get(), contents) || !::FlushFileBuffers(output.Get())) {
        error = ::GetLastError();
        output.Close();
        ::DeleteFileW(temporary->c_str());
        return Refused(exists, SystemReason(error));
    }
    if (!output.Close()) {
        error = ::GetLastError();
        ::DeleteFileW(temporary->c_str());
        return Refused(exists, SystemReason(error));
    }
    // Checked after writing and flushing, as close to the move as it can be.
    if (asRead && !StillAsRead(*file, *asRead)) {
        ::DeleteFileW(temporary->c_str());
        return Refused(true, std::string(kChangedSinceReadReason));
    }
    if (!PutInPlace(*temporary, *file, exists)) {
        error = ::GetLastError();
        ::DeleteFileW(temporary->c_str());
        return Refused(exists, SystemReason(error));
    }
    return {true, false, {}};
}

} // namespace tessarel

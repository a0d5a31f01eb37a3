/*
 * Reads a whole file into memory, or opens it as a C stream, from a UTF-8 path. Each failure is
 * sorted into missing or unusable, with a reason worded as on POSIX where it can be, and the
 * file's identity is taken before its bytes are read.
 */
#include "files/FileRead.h"

#include "encoding/WidePath.h"
#include "files/windows/FileHandle.h"
#include "files/windows/FileIdentity.h"
#include "files/windows/SystemReason.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace tessarel {
namespace {

FileRead Unusable(std::string reason) {
    return {FileRead::Outcome::Unusable, {}, std::move(reason)};
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

FileRead ReadWholeFile(const std::string& path, std::uint64_t sizeLimit) {
    const std::optional<std::wstring> wide = WidePath(path);
    if (!wide) {
        return {FileRead::Outcome::Missing, {}, "the name is not UTF-8"};
    }
    // Others may go on reading, writing and replacing the file meanwhile, as with
    // the POSIX calls.
    const FileHandle file(::CreateFileW(wide->c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen()) {
        const DWORD error = ::GetLastError();
        // A failed open is checked for a folder first, so it reads as EISDIR would on POSIX rather
        // than as the open's own error.
        if (IsFolder(*wide)) {
            return Unusable(std::strerror(EISDIR));
        }
        // Only a missing file or a missing folder on the way counts as Missing; any other failure
        // is Unusable.
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return {missing ? FileRead::Outcome::Missing : FileRead::Outcome::Unusable,
                {},
                SystemReason(error)};
    }
    // A pipe, console or other device would block or never end.
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK) {
        return Unusable("not a regular file");
    }
    // Where the system cannot tell the identity, a default one stands.
    FileRead read{FileRead::Outcome::Read, {}, {}, IdentityOf(file.Get()).value_or(FileIdentity{})};
    char buffer[8192];
    for (;;) {
        DWORD count = 0;
        if (!::ReadFile(file.Get(), buffer, sizeof buffer, &count, nullptr)) {
            return Unusable(SystemReason(::GetLastError()));
        }
        // Zero bytes read means end of file.
        if (count == 0) {
            return read;
        }
        // Checked before appending: a limit of 10000 with 9000 held and 8192 just read refuses
        // instead of reaching 17192.
        if (read.bytes.size() + count > sizeLimit) {
            return Unusable(TooLargeReason(sizeLimit));
        }
        read.bytes.append(buffer, count);
    }
}

FileOpenedToRead OpenFileToRead(const std::string& path) {
    const std::optional<std::wstring> wide = WidePath(path);
    if (!wide) {
        // A path that is not UTF-8 reads as not found.
        return {nullptr, SystemReason(ERROR_FILE_NOT_FOUND)};
    }
    std::FILE* file = ::_wfopen(wide->c_str(), L"rb");
    return {file, file ? std::string() : SystemReason(::GetLastError())};
}

} // namespace tessarel

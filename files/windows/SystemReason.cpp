/*
 * Maps the few file errors that have a C run-time match to errno text, and asks the system's
 * message table for the rest, falling back to the bare number where it gives no text.
 */
#include "files/windows/SystemReason.h"

#include "encoding/WidePath.h"

#include <cerrno>
#include <cstring>

namespace tessarel {
namespace {

// The C run-time's words for the errors a file can meet, which read the same as on
// POSIX systems; 0 for the others.
int RunTimeError(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        // A bad or invalid name reads as a missing file.
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    default:
        return 0;
    }
}

} // namespace

std::string SystemReason(DWORD error) {
    if (const int runTimeError = RunTimeError(error)) {
        return std::strerror(runTimeError);
    }
    wchar_t buffer[512];
    // A message too long for the buffer gives length 0, as no message does.
    DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                         0, buffer, sizeof buffer / sizeof buffer[0], nullptr);
    // Any mix of trailing line ends, full stops and spaces is cut: "Bad.\r\n" becomes "Bad".
    while (length > 0 && (buffer[length - 1] == L'\r' || buffer[length - 1] == L'\n' ||
                          buffer[length - 1] == L'.' || buffer[length - 1] == L' ')) {
        --length;
    }
    if (length == 0) {
        return "system error " + std::to_string(error);
    }
    return Utf8Text(std::wstring_view(buffer, length));
}

} // namespace tessarel

#include "files/ScratchFile.h"

#include "files/windows/SystemReason.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace tessarel {

ScratchFile OpenScratchFile() {
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH || ::GetTempFileNameW(folder, L"tsr", 0, name) == 0) {
        return {nullptr, SystemReason(::GetLastError())};
    }
    // T: kept in memory where it can be; D: deleted when closed.
    std::FILE* file = ::_wfopen(name, L"w+bTD");
    if (file == nullptr) {
        const int error = errno;
        ::DeleteFileW(name);
        return {nullptr, std::strerror(error)};
    }
    return {file, {}};
}

} // namespace tessarel

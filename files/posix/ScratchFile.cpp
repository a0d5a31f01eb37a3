/*
 * On POSIX std::tmpfile gives the scratch file as it is; errno gives the reason when it fails.
 */
#include "files/ScratchFile.h"

#include "files/posix/SystemReason.h"

#include <cerrno>

namespace tessarel {

ScratchFile OpenScratchFile() {
    std::FILE* file = std::tmpfile();
    return {file, file ? std::string() : SystemReason(errno)};
}

} // namespace tessarel

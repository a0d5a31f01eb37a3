#pragma once

#include <cstdio>
#include <string>

namespace tessarel {

struct ScratchFile {
    std::FILE* file = nullptr; // the caller closes it
    std::string reason;        // when not opened: why
};

// A new empty file, open to write and read bytes as they are, that no one else sees and
// that goes when it is closed or the program ends. Where std::tmpfile would want the
// drive's root on Windows, this uses the user's folder for temporary files.
ScratchFile OpenScratchFile();

} // namespace tessarel

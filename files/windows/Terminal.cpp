/*
 * A stream counts as a terminal only when its handle is a console, which GetConsoleMode accepts.
 */
#include "files/Terminal.h"

#include <io.h>
#include <windows.h>

namespace tessarel {

bool IsTerminal(std::FILE* stream) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

} // namespace tessarel

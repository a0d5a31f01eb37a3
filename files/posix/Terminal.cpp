/*
 * On POSIX, isatty on the stream's descriptor answers directly.
 */
#include "files/Terminal.h"

#include <unistd.h>

namespace tessarel {

bool IsTerminal(std::FILE* stream) {
    return ::isatty(fileno(stream)) != 0;
}

} // namespace tessarel

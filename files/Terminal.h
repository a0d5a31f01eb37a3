#pragma once

#include <cstdio>

namespace tessarel {

// Whether a person may sit at the stream: a terminal, or on Windows a console. Windows'
// own isatty also says yes for the NUL device and serial ports, which nobody types at.
bool IsTerminal(std::FILE* stream);

} // namespace tessarel

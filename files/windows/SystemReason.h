#pragma once

#include <string>
#include <windows.h>

namespace tessarel {

// The system's words for a Windows error code. Those a file commonly meets read as the
// C run-time says them ("No such file or directory", as on POSIX systems), the others
// as Windows does, without the full stop and line end.
std::string SystemReason(DWORD error);

} // namespace tessarel

#include "files/StopSignals.h"

#include <atomic>
#include <io.h>
#include <windows.h>

namespace tessarel {
namespace {

std::atomic<int> received{0};

// Runs on a thread of its own while the program goes on; the program's waits are cut
// into short slices, so it sees the count soon.
BOOL WINAPI Count(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        ++received;
        return TRUE;
    case CTRL_CLOSE_EVENT:
        // The system ends the process once this returns, or a few seconds on: no wait is
        // worth them, and the program ends itself before.
        received += 2;
        ::Sleep(INFINITE);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

StopSignals::StopSignals() {
    received = 0;
    ::SetConsoleCtrlHandler(&Count, TRUE);
}

StopSignals::~StopSignals() {
    ::SetConsoleCtrlHandler(&Count, FALSE);
}

int StopSignals::Received() {
    return received;
}

bool InputOrStop(std::FILE* stream) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(_fileno(stream)));
    while (received == 0) {
        // A console is signalled once it holds input; a failure is for the read to tell.
        if (::WaitForSingleObject(handle, 50) != WAIT_TIMEOUT) {
            return true;
        }
    }
    return false;
}

} // namespace tessarel

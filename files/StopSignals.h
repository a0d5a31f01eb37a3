#pragma once

#include <cstdio>

namespace tessarel {

// While it lives, an interrupt, a termination and a hang-up (on Windows Ctrl+C,
// Ctrl+Break and the closing of the console) no longer end the process: each is
// counted, and a blocking read or wait of the program's returns early, so that it can
// finish the step under way, say what it did and end of itself. A signal the process
// ignored stays ignored. One at a time per process.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // How many came while one lived: the first asks to stop, a second to stop waiting.
    // A closing console, which leaves the program seconds, counts as two.
    static int Received();
};

// Waits until the stream has something to read, or a stop signal came while a
// StopSignals lived: false for the signal. The wait looks again every few tens of
// milliseconds, so a signal that came just before it began is seen too.
bool InputOrStop(std::FILE* stream);

} // namespace tessarel

#pragma once

#include <csignal>

namespace tessarel {

// While it lives, an interrupt, a termination or a hang-up removes the file it watches
// before the signal ends the process as it would have, so no copy is left half-made.
// Those signals wait from its making until the first Watch, so a file just made cannot
// slip through. One at a time per process.
class RemovedOnSignal {
public:
    RemovedOnSignal();
    ~RemovedOnSignal();
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

    // path (or nothing, for nullptr) must live as long as this watches it.
    void Watch(const char* path);

private:
    sigset_t blockedBefore_;
    bool blocked_ = true;
};

} // namespace tessarel

#include "files/posix/RemovedOnSignal.h"

#include <atomic>
#include <cstddef>
#include <iterator>
#include <signal.h>
#include <unistd.h>

namespace tessarel {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<const char*> watched{nullptr};
struct sigaction actionsBefore[3];

sigset_t SignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kSignals) {
        sigaddset(&set, signal);
    }
    return set;
}

// Only async-signal-safe calls: the file goes, the signal's action before is put back
// and the signal raised again, to take effect once this handler returns.
void RemoveAndPassOn(int signal) {
    if (const char* path = watched.exchange(nullptr)) {
        ::unlink(path);
    }
    for (std::size_t index = 0; index < std::size(kSignals); ++index) {
        if (kSignals[index] == signal) {
            ::sigaction(signal, &actionsBefore[index], nullptr);
        }
    }
    ::raise(signal);
}

} // namespace

RemovedOnSignal::RemovedOnSignal() {
    const sigset_t set = SignalSet();
    ::pthread_sigmask(SIG_BLOCK, &set, &blockedBefore_);
    struct sigaction action {};
    action.sa_handler = &RemoveAndPassOn;
    sigemptyset(&action.sa_mask);
    for (std::size_t index = 0; index < std::size(kSignals); ++index) {
        ::sigaction(kSignals[index], nullptr, &actionsBefore[index]);
        // A signal the process ignores ends nothing, and the file goes the usual way.
        if (actionsBefore[index].sa_handler != SIG_IGN) {
            ::sigaction(kSignals[index], &action, nullptr);
        }
    }
}

RemovedOnSignal::~RemovedOnSignal() {
    watched.store(nullptr);
    for (std::size_t index = 0; index < std::size(kSignals); ++index) {
        ::sigaction(kSignals[index], &actionsBefore[index], nullptr);
    }
    if (blocked_) {
        ::pthread_sigmask(SIG_SETMASK, &blockedBefore_, nullptr);
    }
}

void RemovedOnSignal::Watch(const char* path) {
    watched.store(path);
    if (blocked_) {
        blocked_ = false;
        ::pthread_sigmask(SIG_SETMASK, &blockedBefore_, nullptr);
    }
}

} // namespace tessarel

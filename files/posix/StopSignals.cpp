#include "files/StopSignals.h"

#include <csignal>
#include <cstddef>
#include <iterator>
#include <poll.h>
#include <signal.h>

namespace tessarel {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t received = 0;
struct sigaction actionsBefore[std::size(kSignals)];

void Count(int) {
    received = received + 1;
}

} // namespace

StopSignals::StopSignals() {
    received = 0;
    struct sigaction action {};
    action.sa_handler = &Count;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read waiting for the user's answer returns, and so does a poll.
    action.sa_flags = 0;
    for (std::size_t index = 0; index < std::size(kSignals); ++index) {
        ::sigaction(kSignals[index], nullptr, &actionsBefore[index]);
        if (actionsBefore[index].sa_handler != SIG_IGN) {
            ::sigaction(kSignals[index], &action, nullptr);
        }
    }
}

StopSignals::~StopSignals() {
    for (std::size_t index = 0; index < std::size(kSignals); ++index) {
        ::sigaction(kSignals[index], &actionsBefore[index], nullptr);
    }
}

int StopSignals::Received() {
    return received;
}

bool InputOrStop(std::FILE* stream) {
    pollfd waiting{::fileno(stream), POLLIN, 0};
    while (received == 0) {
        // An end or an error is for the read to tell.
        if (::poll(&waiting, 1, 50) > 0) {
            return true;
        }
    }
    return false;
}

} // namespace tessarel

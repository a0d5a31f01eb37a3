/*
 * Checks that while a StopSignals object lives, SIGINT, SIGTERM and SIGHUP each interrupt a
 * blocking read and raise the Received() count instead of ending the process. It also checks that
 * an ignored signal and the default actions come back once the object is gone.
 */
#include "files/StopSignals.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace tessarel {
namespace {

using namespace std::chrono_literals;

// Sends the signal to the thread after a moment, while it waits.
std::thread SignalLater(pthread_t thread, int signal) {
    return std::thread([=] {
        std::this_thread::sleep_for(100ms);
        ::pthread_kill(thread, signal);
    });
}

TEST(StopSignals, EachSignalIsCountedAndEndsAWaitWithoutEndingTheProcess) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const StopSignals watch;
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        std::thread sender = SignalLater(::pthread_self(), signal);
        char byte = 0;
        // Nothing is written and the write end stays open, so read blocks until the sender
        // thread's signal interrupts it with EINTR.
        const ssize_t got = ::read(pipe[0], &byte, 1);
        const int error = errno;
        sender.join();
        EXPECT_EQ(got, -1) << signal;
        EXPECT_EQ(error, EINTR) << signal;
        EXPECT_EQ(StopSignals::Received(), 1) << signal;
        ::raise(signal);
        EXPECT_EQ(StopSignals::Received(), 2) << signal;
        ::close(pipe[0]);
        ::close(pipe[1]);
    }
}

TEST(StopSignals, ASignalIgnoredBeforeStaysIgnoredAndTheActionsComeBack) {
    const auto before = std::signal(SIGHUP, SIG_IGN);
    {
        const StopSignals watch;
        ::raise(SIGHUP);
        EXPECT_EQ(StopSignals::Received(), 0);
    }
    // Putting the saved handler back returns the one in place, which shows that SIGHUP was still
    // ignored after the watch ended.
    EXPECT_EQ(std::signal(SIGHUP, before), SIG_IGN);
    struct sigaction action {};
    { const StopSignals watch; }
    ::sigaction(SIGTERM, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_DFL);
}

} // namespace
} // namespace tessarel

/*
 * Plays a serial-line CAN adapter on the master end of a raw pseudo-terminal. A background thread
 * polls the master, gathers the bytes into lines ended by the SLCAN end character and handles each
 * line as a command. S, O and C are answered from the open flag and the faults alone. Frame
 * commands are decoded, passed to the encoder, and each of its answers is written back encoded.
 * The command log and the delay listener are shared with the test thread under the mutex, while
 * the busy and last-active atomics let Settle wait until the thread has gone quiet.
 */
#include "tests/support/device/SimulatedSlcanAdapter.h"

#include "can/SlcanText.h"

#include <array>
#include <cerrno>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace tessarel::testing {

SimulatedSlcanAdapter::SimulatedSlcanAdapter(SimulatedEncoder& encoder)
    : SimulatedSlcanAdapter(encoder, Faults{}) {}

SimulatedSlcanAdapter::SimulatedSlcanAdapter(SimulatedEncoder& encoder, Faults faults)
    : encoder_(encoder), faults_(faults) {
    std::array<char, 128> name{};
    // cfmakeraw turns off echo and line processing, so the bytes the host writes reach the master
    // unchanged and nothing is echoed back to it.
    termios raw{};
    ::cfmakeraw(&raw);
    // openpty writes the slave's path into name, which becomes SlavePath().
    if (::openpty(&master_, &slave_, name.data(), &raw, nullptr) != 0) {
        throw std::runtime_error("openpty failed");
    }
    slavePath_ = name.data();
    // The thread starts last, once master_ is open, because Serve reads master_ from its first
    // loop.
    thread_ = std::thread([this] { Serve(); });
}

SimulatedSlcanAdapter::~SimulatedSlcanAdapter() {
    // Serve polls with a 10 ms timeout, so it sees this flag within about that time and join
    // returns.
    stopping_ = true;
    thread_.join();
    // After HangUp, master_ is -1 and already closed.
    if (master_ >= 0) {
        ::close(master_);
    }
    ::close(slave_);
}

void SimulatedSlcanAdapter::OnDelay(std::function<void(const std::string&)> heard) {
    const std::lock_guard lock(mutex_);
    delayHeard_ = std::move(heard);
}

std::vector<std::string> SimulatedSlcanAdapter::Commands() const {
    const std::lock_guard lock(mutex_);
    return commands_;
}

void SimulatedSlcanAdapter::Serve() {
    // pending carries a partial line across reads: "O" in one read and the end character in the
    // next are handled as the single line "O".
    std::string pending;
    while (!stopping_) {
        pollfd waiting{master_, POLLIN, 0};
        // A timeout or a wake without input only rechecks stopping_. After HangUp, poll ignores
        // the negative descriptor, so the thread idles until it is stopped.
        if (::poll(&waiting, 1, 10) <= 0 || (waiting.revents & POLLIN) == 0) {
            continue;
        }
        std::array<char, 256> buffer{};
        const ssize_t got = ::read(master_, buffer.data(), buffer.size());
        if (got <= 0) {
            continue;
        }
        // busy_ covers the handling of the lines, including any delays inside it, so Settle cannot
        // return partway through an answer.
        busy_ = true;
        pending.append(buffer.data(), static_cast<std::size_t>(got));
        std::size_t end = 0;
        while ((end = pending.find(can::kSlcanEnd)) != std::string::npos) {
            const std::string line = pending.substr(0, end);
            // The end character is dropped together with the line, so Commands() lists lines
            // without it.
            pending.erase(0, end + 1);
            Handle(line);
        }
        // The stamp is taken after every complete line is handled and before busy_ is cleared,
        // which is the moment Settle measures quiet from.
        lastActive_ = std::chrono::steady_clock::now().time_since_epoch().count();
        busy_ = false;
    }
}

void SimulatedSlcanAdapter::Settle(std::chrono::milliseconds quiet) {
    while (true) {
        const std::chrono::steady_clock::time_point active{
            std::chrono::steady_clock::duration(lastActive_.load())};
        // With quiet 300 ms and the last handling done at t, this returns no sooner than t + 300
        // ms, checked in 10 ms steps. If nothing has ever come, lastActive_ is 0 and it returns at
        // once.
        if (!busy_ && std::chrono::steady_clock::now() - active >= quiet) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void SimulatedSlcanAdapter::Handle(const std::string& line) {
    {
        const std::lock_guard lock(mutex_);
        // The line is logged before the mute check, so even a muted adapter records what it was
        // sent.
        commands_.push_back(line);
    }
    if (faults_.mute) {
        return;
    }
    const std::string done(1, can::kSlcanEnd);
    const std::string refused(1, can::kSlcanError);
    const char command = line.empty() ? '\0' : line.front();
    if (command == 'S') {
        // "S6" is accepted while closed. "S10", any S while open, or a refuseBitrate fault gets
        // the error character.
        Reply(faults_.refuseBitrate || open_ || line.size() != 2 ? refused : done);
    } else if (command == 'O') {
        if (faults_.openDelay.count() > 0) {
            std::function<void(const std::string&)> heard;
            {
                const std::lock_guard lock(mutex_);
                // The listener is copied under the lock and called outside it, so the callback can
                // call OnDelay or Commands without deadlocking on mutex_.
                heard = delayHeard_;
            }
            if (heard) {
                heard("open");
            }
            std::this_thread::sleep_for(faults_.openDelay);
        }
        // With refuseOpen the adapter stays closed, and every later frame is refused.
        open_ = !faults_.refuseOpen;
        Reply(open_ ? done : refused);
    } else if (command == 'C') {
        // C is answered from the state before closing: closing an adapter that is already closed
        // is refused.
        Reply(open_ ? done : refused);
        open_ = false;
    } else if (command == 't' || command == 'T' || command == 'r' || command == 'R') {
        const auto frame = can::DecodeSlcanFrame(line);
        if (!open_ || !frame || faults_.refuseFrames) {
            Reply(refused);
            return;
        }
        if (faults_.acknowledgeFrames) {
            // Standard frames (t, r) are acknowledged with z, extended ones (T, R) with Z.
            Reply(command == 't' || command == 'r' ? "z\r" : "Z\r");
        }
        for (const can::CanFrame& answer : encoder_.Answer(*frame)) {
            Reply(can::EncodeSlcanFrame(answer));
        }
        // The hang-up is checked after the answers are written, so they reach the host before the
        // line closes.
        if (encoder_.HungUp()) {
            HangUp();
        }
    } else {
        Reply(refused);
    }
}

void SimulatedSlcanAdapter::HangUp() {
    ::close(master_);
    master_ = -1;
}

void SimulatedSlcanAdapter::Reply(const std::string& bytes) {
    // Partial writes are continued and EINTR or EAGAIN are retried. Any other error drops the rest
    // of the reply, for example EBADF once HangUp has set master_ to -1.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno != EINTR && errno != EAGAIN) {
            return;
        }
        done += written > 0 ? static_cast<std::size_t>(written) : 0;
    }
}

} // namespace tessarel::testing

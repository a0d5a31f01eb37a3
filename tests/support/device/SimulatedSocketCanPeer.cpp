/*
 * Serves the encoder over a Unix sequenced-packet socket pair that stands in for a raw CAN socket,
 * with each packet one struct can_frame. The background thread reads a frame from its end, turns
 * its flags, id, length and data into a CanFrame, asks the encoder for answers and writes each
 * answer back as a can_frame. The destructor closes only the peer end; the client end is left to
 * whoever takes it.
 */
#include "tests/support/device/SimulatedSocketCanPeer.h"

#include <cstring>
#include <linux/can.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace tessarel::testing {

SimulatedSocketCanPeer::SimulatedSocketCanPeer(SimulatedEncoder& encoder) : encoder_(encoder) {
    int ends[2];
    // SOCK_SEQPACKET keeps message boundaries, so each read returns exactly one frame the client
    // wrote.
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
        throw std::runtime_error("socketpair failed");
    }
    client_ = ends[0];
    peer_ = ends[1];
    thread_ = std::thread([this] { Serve(); });
}

SimulatedSocketCanPeer::~SimulatedSocketCanPeer() {
    stopping_ = true;
    thread_.join();
    ::close(peer_);
}

void SimulatedSocketCanPeer::Serve() {
    while (!stopping_) {
        pollfd waiting{peer_, POLLIN, 0};
        if (::poll(&waiting, 1, 10) <= 0 || (waiting.revents & POLLIN) == 0) {
            continue;
        }
        can_frame in{};
        // A read of any other size is dropped without an answer.
        if (::read(peer_, &in, sizeof in) != static_cast<ssize_t>(sizeof in)) {
            continue;
        }
        can::CanFrame request;
        request.extended = (in.can_id & CAN_EFF_FLAG) != 0;
        request.remote = (in.can_id & CAN_RTR_FLAG) != 0;
        // The id keeps 29 bits for an extended frame and 11 bits for a standard one, with the flag
        // bits stripped off.
        request.id = in.can_id & (request.extended ? CAN_EFF_MASK : CAN_SFF_MASK);
        request.length = in.can_dlc;
        std::memcpy(request.data.data(), in.data, sizeof in.data);
        for (const can::CanFrame& answer : encoder_.Answer(request)) {
            can_frame out{};
            out.can_id = answer.id;
            out.can_dlc = answer.length;
            std::memcpy(out.data, answer.data.data(), sizeof out.data);
            // A failed or short write ends the serving thread, so later frames go unanswered.
            if (::write(peer_, &out, sizeof out) != static_cast<ssize_t>(sizeof out)) {
                return;
            }
        }
    }
}

} // namespace tessarel::testing

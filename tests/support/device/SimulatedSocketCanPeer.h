#pragma once

#include "tests/support/device/SimulatedEncoder.h"

#include <atomic>
#include <thread>

namespace tessarel::testing {

// The encoder on the other end of a socket pair that carries struct can_frame, as a
// raw CAN socket does: ClientSocket() stands in for socket(AF_CAN) and its bind.
class SimulatedSocketCanPeer {
public:
    explicit SimulatedSocketCanPeer(SimulatedEncoder& encoder);
    ~SimulatedSocketCanPeer();
    SimulatedSocketCanPeer(const SimulatedSocketCanPeer&) = delete;
    SimulatedSocketCanPeer& operator=(const SimulatedSocketCanPeer&) = delete;

    // The client's end, once: whoever takes it closes it.
    int ClientSocket() const { return client_; }

private:
    void Serve();

    SimulatedEncoder& encoder_;
    int client_ = -1;
    int peer_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace tessarel::testing

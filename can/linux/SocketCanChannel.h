#pragma once

#include "can/CanChannel.h"
#include "files/posix/FileDescriptor.h"

#include <memory>
#include <string>

namespace tessarel::can {

// A CAN channel over a socket that carries struct can_frame: a raw CAN socket, or in
// the tests one end of a socket pair.
class SocketCanChannel final : public CanChannel {
public:
    SocketCanChannel(int socket, std::string interface);

    void Send(const CanFrame& frame) override;
    std::optional<CanFrame> Receive(std::chrono::milliseconds timeout) override;

private:
    FileDescriptor socket_;
    std::string interface_;
};

// A raw CAN socket bound to the interface ("can0"); its bit rate is the system's.
int OpenRawCanSocket(const std::string& interface);

// The channel over OpenRawCanSocket.
std::unique_ptr<CanChannel> OpenSocketCanChannel(const std::string& interface);

} // namespace tessarel::can

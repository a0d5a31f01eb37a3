#pragma once

#include "can/linux/SocketCanChannel.h"
#include "device/SdoClient.h"
#include "tests/support/device/SimulatedSocketCanPeer.h"

#include <gtest/gtest.h>

namespace tessarel::device {

// The encoder at node 5 behind a socket pair: the SDO client's whole path but the
// system's CAN socket.
struct Node5OverSocket {
    testing::SimulatedEncoder encoder{5};
    testing::SimulatedSocketCanPeer peer{encoder};
    can::SocketCanChannel channel{peer.ClientSocket(), "can0"};
    SdoClient client{channel, 5, std::chrono::milliseconds(200)};
};

class DeviceAtNode5 : public ::testing::Test, protected Node5OverSocket {};

} // namespace tessarel::device

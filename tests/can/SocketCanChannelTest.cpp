/*
 * Tests the SocketCAN channel against a simulated peer that plays the device: a request sent over
 * the peer's client socket is answered with an SDO reply. Opening an interface that cannot be had
 * throws ChannelError naming the system's reason.
 */
#include "can/linux/SocketCanChannel.h"

#include "tests/support/device/SimulatedSocketCanPeer.h"

#include <gtest/gtest.h>

namespace tessarel::can {
namespace {

using namespace std::chrono_literals;

TEST(SocketCanChannel, CarriesFramesToTheDeviceAndBack) {
    testing::SimulatedEncoder encoder;
    testing::SimulatedSocketCanPeer peer(encoder);
    SocketCanChannel channel(peer.ClientSocket(), "can0");
    CanFrame request;
    request.id = 0x605;
    request.length = 8;
    request.data = {0x40, 0xFF, 0x13, 0x01};
    channel.Send(request);
    const auto answer = channel.Receive(1000ms);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->id, 0x585u);
    EXPECT_EQ(answer->length, 8);
    EXPECT_EQ(answer->data[0], 0x4B);
    // Bytes 4 and 5 give the value with the low byte first.
    EXPECT_EQ(answer->data[4] | answer->data[5] << 8, 0x250D);
    EXPECT_EQ(encoder.Received(), std::vector<CanFrame>{request});
    EXPECT_FALSE(channel.Receive(30ms));
}

// This machine's kernel has no CAN: the system's reason is the message. Where it has,
// there is no interface of this name.
TEST(SocketCanChannel, AnInterfaceThatCannotBeOpenedSaysWhy) {
    // Either message passes, since which one comes depends on whether this machine's kernel has
    // CAN.
    try {
        OpenSocketCanChannel("tessarel-none");
        ADD_FAILURE() << "opened";
    } catch (const ChannelError& error) {
        const std::string message = error.what();
        EXPECT_TRUE(message == "cannot open the CAN interface tessarel-none: Address family not "
                               "supported by protocol" ||
                    message == "cannot open the CAN interface tessarel-none: No such device")
            << message;
    }
    // This name is longer than an interface name may be and is refused as well.
    EXPECT_THROW(OpenSocketCanChannel("an-interface-name-too-long"), ChannelError);
}

} // namespace
} // namespace tessarel::can

#include "can/ChannelAddress.h"

#include "tests/support/ExpectThrowMessage.h"

#include <gtest/gtest.h>

namespace tessarel::can {
namespace {

using namespace std::chrono_literals;
using Kind = ChannelAddress::Kind;

TEST(ChannelAddress, NamesTheKindAndThePort) {
    struct Case {
        const char* text;
        Kind kind;
        const char* name;
    };
    for (const Case& c : {Case{"slcan:/dev/ttyACM0", Kind::Slcan, "/dev/ttyACM0"},
                          Case{"slcan:COM12", Kind::Slcan, "COM12"},
                          Case{"socketcan:can0", Kind::SocketCan, "can0"}}) {
        const auto address = ParseChannelAddress(c.text);
        ASSERT_TRUE(address) << c.text;
        EXPECT_EQ(address->kind, c.kind);
        EXPECT_EQ(address->name, c.name);
        EXPECT_EQ(address->Text(), c.text);
    }
    for (const char* text :
         {"", "slcan:", "socketcan:", "/dev/ttyACM0", "can0", "SLCAN:COM5", "pcan:usb1"}) {
        EXPECT_FALSE(ParseChannelAddress(text)) << text;
    }
}

TEST(ChannelAddress, AnAdapterNeedsItsRateAndSocketCanTakesNone) {
    EXPECT_THROW(OpenChannel({Kind::Slcan, "/dev/null"}, std::nullopt, 100ms),
                 std::invalid_argument);
    EXPECT_THROW(OpenChannel({Kind::SocketCan, "can0"}, ParseBitrate("125k"), 100ms),
                 std::invalid_argument);
    EXPECT_THROW_MSG(OpenChannel({Kind::Slcan, "/dev/null"}, ParseBitrate("125k"), 100ms),
                     ChannelError, "/dev/null is not a serial line (not a terminal device)");
}

} // namespace
} // namespace tessarel::can

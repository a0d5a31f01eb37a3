/*
 * Tests reading channel address texts into a kind, a port name and an optional line speed, opening
 * channels from them, and tracing frames. ParseChannelAddress gives an address and OpenChannel
 * opens it with an optional bit rate and a timeout. The serial-line cases run against a simulated
 * SLCAN adapter reached through its slave path, whose speed is read back with termios.
 * TracingChannel wraps an opened channel and hands one text line per frame sent or received to a
 * callback.
 */
#include "can/ChannelAddress.h"

#include "can/TracingChannel.h"
#include "tests/support/ExpectThrowMessage.h"
#include "tests/support/device/SimulatedSlcanAdapter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

namespace tessarel::can {
namespace {

using namespace std::chrono_literals;

TEST(ChannelAddress, NamesTheKindThePortAndTheLineSpeed) {
    struct Case {
        const char* text;
        const char* kind;
        const char* name;
        std::optional<std::uint32_t> lineSpeed;
    };
    // The speed is split off at the last '@' only, as /dev/by@id@115200 shows, and Text() must
    // give the input back unchanged.
    for (const Case& c : {Case{"slcan:/dev/ttyACM0", "slcan", "/dev/ttyACM0", std::nullopt},
                          Case{"slcan:COM12", "slcan", "COM12", std::nullopt},
                          Case{"slcan:/dev/ttyS0@9600", "slcan", "/dev/ttyS0", 9600},
                          Case{"slcan:COM3@3000000", "slcan", "COM3", 3000000},
                          Case{"slcan:/dev/by@id@115200", "slcan", "/dev/by@id", 115200},
                          Case{"socketcan:can0", "socketcan", "can0", std::nullopt}}) {
        const auto address = ParseChannelAddress(c.text);
        ASSERT_TRUE(address) << c.text;
        EXPECT_EQ(address->kind->name, c.kind);
        EXPECT_EQ(address->name, c.name);
        EXPECT_EQ(address->lineSpeed, c.lineSpeed);
        EXPECT_EQ(address->Text(), c.text);
    }
    // These cover an empty name, an unknown or upper-case kind, a missing colon, an empty speed or
    // port, the speed 9601, a leading zero, trailing letters and a number too large.
    for (const char* text :
         {"", "slcan:", "socketcan:", "/dev/ttyACM0", "can0", "SLCAN:COM5", "pcan:usb1",
          "slcanCOM5", "slcan:COM5@", "slcan:@9600", "slcan:COM5@9601", "slcan:COM5@09600",
          "slcan:COM5@115200x", "slcan:COM5@99999999999"}) {
        EXPECT_FALSE(ParseChannelAddress(text)) << text;
    }
}

TEST(ChannelKinds, EachKindSaysItsFormAndWhereItsRateComesFrom) {
    EXPECT_EQ(ChannelFormsText(), "slcan:PORT[@SPEED] or socketcan:NAME");
    EXPECT_EQ(KindsGivenTheRateText(), "slcan");
    for (const ChannelKind& kind : ChannelKinds()) {
        EXPECT_FALSE(kind.help.empty()) << kind.name;
        // A kind takes its rate from the system exactly when it names what sets that rate.
        EXPECT_EQ(kind.bitrate == BitrateSource::System, !kind.rateSetBy.empty()) << kind.name;
    }
}

TEST(ChannelAddress, AnAdapterNeedsItsRateAndSocketCanTakesNone) {
    const ChannelAddress adapter = *ParseChannelAddress("slcan:/dev/null");
    const ChannelAddress socket = *ParseChannelAddress("socketcan:can0");
    // The first two fail with invalid_argument over the rate alone; the third has its rate, gets
    // as far as the line, and fails there because /dev/null is not a terminal.
    EXPECT_THROW_MSG(OpenChannel(adapter, {std::nullopt, 100ms}), std::invalid_argument,
                     "slcan:PORT[@SPEED] needs the bus's bit rate");
    EXPECT_THROW_MSG(OpenChannel(socket, {ParseBitrate("125k"), 100ms}), std::invalid_argument,
                     "socketcan:NAME runs at the rate set with ip link");
    EXPECT_THROW_MSG(OpenChannel(adapter, {ParseBitrate("125k"), 100ms}), ChannelError,
                     "/dev/null is not a serial line (not a terminal device)");
}

// The speed is the serial line's: what a real UART adapter listens at.
TEST(ChannelAddress, TheLineRunsAtTheSpeedGiven) {
    testing::SimulatedEncoder encoder;
    testing::SimulatedSlcanAdapter adapter(encoder);
    const auto speedOf = [&] {
        // O_NOCTTY keeps the reopened line from becoming this process's controlling terminal.
        const int line = ::open(adapter.SlavePath().c_str(), O_RDWR | O_NOCTTY);
        termios settings{};
        ::tcgetattr(line, &settings);
        ::close(line);
        return ::cfgetospeed(&settings);
    };
    for (const auto& [suffix, speed] :
         {std::pair{"@9600", B9600}, std::pair{"@921600", B921600}, std::pair{"", B115200}}) {
        OpenChannel(*ParseChannelAddress("slcan:" + adapter.SlavePath() + suffix),
                    {ParseBitrate("125k"), 500ms});
        EXPECT_EQ(speedOf(), speed) << suffix;
    }
}

TEST(TracingChannel, TellsEachFrameSentAndReceivedWithItsTime) {
    testing::SimulatedEncoder encoder;
    testing::SimulatedSlcanAdapter adapter(encoder);
    std::vector<std::string> lines;
    // Every frame sent and received passes through the callback; a receive that times out adds no
    // line.
    TracingChannel channel(OpenChannel(*ParseChannelAddress("slcan:" + adapter.SlavePath()),
                                       {ParseBitrate("125k"), 500ms}),
                           [&](std::string_view line) { lines.emplace_back(line); });
    CanFrame request;
    request.id = 0x605;
    request.length = 8;
    request.data = {0x40, 0xFE, 0x13};
    channel.Send(request);
    ASSERT_TRUE(channel.Receive(1000ms));
    EXPECT_FALSE(channel.Receive(20ms));
    ASSERT_EQ(lines.size(), 2u);
    // The first eight characters hold the time, then the direction and FrameText; the simulated
    // device answers the upload of 0x13FE with 0xA5 in byte 4.
    EXPECT_EQ(lines[0].substr(8), " sent 605 [8] 40 FE 13 00 00 00 00 00");
    EXPECT_EQ(lines[1].substr(8), " got  585 [8] 4F FE 13 00 A5 00 00 00");
    // The frame sent straight after opening shows a time of 0.0.
    EXPECT_EQ(lines[0].substr(0, 6), "   0.0");
}

TEST(TracingChannel, FramesOfEveryShape) {
    CanFrame extended;
    extended.id = 0x18FF0001;
    extended.extended = true;
    extended.length = 2;
    extended.data = {0xAB, 0x01};
    // A 29-bit identifier is written as eight hex digits.
    EXPECT_EQ(FrameText(extended), "18FF0001 [2] AB 01");
    CanFrame remote;
    remote.id = 0x705;
    remote.remote = true;
    remote.length = 1;
    // A remote frame shows its length and the word remote in place of data bytes.
    EXPECT_EQ(FrameText(remote), "705 [1] remote");
}

} // namespace
} // namespace tessarel::can

/*
 * Tests the SLCAN serial-line channel against a simulated adapter reached through its slave path,
 * which records each command line it receives. The cases cover the command sequence of opening, a
 * frame exchange and closing, the bit-rate codes, the errors when the adapter refuses the rate,
 * the open or a frame or stays mute, a wait cut short by a stop callback, and ports that are
 * missing, busy or not terminals. The adapter's Faults choose which refusal or delay it shows.
 */
#include "can/SlcanChannel.h"

#include "can/Bitrate.h"
#include "tests/support/ExpectThrowMessage.h"
#include "tests/support/device/SimulatedSlcanAdapter.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace tessarel::can {
namespace {

using namespace std::chrono_literals;
using testing::SimulatedEncoder;
using testing::SimulatedSlcanAdapter;

const Bitrate kRate125k = *ParseBitrate("125k");

// An SDO upload request to node 5 (0x600 + 5) for index, with the index low byte first.
CanFrame UploadRequest(std::uint16_t index) {
    CanFrame frame;
    frame.id = 0x605;
    frame.length = 8;
    frame.data = {0x40, static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(index >> 8)};
    return frame;
}

TEST(SlcanChannel, SetsTheRateOpensExchangesFramesAndClosesAgain) {
    SimulatedEncoder encoder;
    SimulatedSlcanAdapter adapter(encoder);
    {
        // The channel lives in a block so that its destructor runs before the commands are read,
        // which adds the final C.
        auto channel = OpenSlcanChannel(adapter.SlavePath(), kRate125k, 500ms);
        channel->Send(UploadRequest(0x13FE));
        const auto answer = channel->Receive(1000ms);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->id, 0x585u);
        EXPECT_EQ(answer->data[0], 0x4F);
        EXPECT_EQ(answer->data[4], 0xA5);
        EXPECT_FALSE(channel->Receive(50ms));
    }
    // Opening sends C, then S4 for 125k, then O; the frame goes out as t, the identifier, the
    // length and eight data bytes; the last C comes from closing.
    EXPECT_EQ(adapter.Commands(),
              (std::vector<std::string>{"C", "S4", "O", "t605840FE130000000000", "C"}));
}

TEST(SlcanChannel, EachRateHasItsOwnCommand) {
    std::string codes;
    for (const Bitrate& rate : Bitrates()) {
        codes += rate.slcanCode;
    }
    // The codes are the positions 0 to 8 of the rate list, in order.
    EXPECT_EQ(codes, "012345678");
    EXPECT_EQ(ParseBitrate("1M")->bitsPerSecond, 1000000u);
    // Only the forms with a lower-case k or an upper-case M suffix are accepted; a bare number or
    // any other spelling is refused.
    for (const char* text : {"", "125", "125K", "125000", "1m", "250kbit"}) {
        EXPECT_FALSE(ParseBitrate(text)) << text;
    }
}

TEST(SlcanChannel, AnAdapterThatRefusesOrIsSilentIsNamed) {
    struct Case {
        SimulatedSlcanAdapter::Faults faults;
        const char* message;
    };
    const Case cases[] = {
        {{.refuseBitrate = true}, "the adapter on PORT refused the bit rate 125k"},
        {{.refuseOpen = true}, "the adapter on PORT refused to open the channel"},
        {{.mute = true},
         "the adapter on PORT does not answer (no reply to close within 100 ms): "
         "is it a serial-line CAN adapter?"},
    };
    for (const Case& c : cases) {
        SimulatedEncoder encoder;
        SimulatedSlcanAdapter adapter(encoder, c.faults);
        std::string message = c.message;
        // PORT is replaced by the real path, known only once the adapter exists.
        message.replace(message.find("PORT"), 4, adapter.SlavePath());
        EXPECT_THROW_MSG(OpenSlcanChannel(adapter.SlavePath(), kRate125k, 100ms), ChannelError,
                         message);
    }
}

TEST(SlcanChannel, AFrameTheAdapterRefusesIsAnErrorNotSilence) {
    SimulatedEncoder encoder;
    SimulatedSlcanAdapter adapter(encoder, {.refuseFrames = true});
    auto channel = OpenSlcanChannel(adapter.SlavePath(), kRate125k, 500ms);
    channel->Send(UploadRequest(0x1000));
    // The refusal shows up on the next Receive as an error, not as an empty result.
    EXPECT_THROW_MSG(channel->Receive(1000ms), ChannelError,
                     "the adapter on " + adapter.SlavePath() +
                         " refused to send a frame (it answered with an error): is the bus "
                         "connected?");
}

// Asked to stop waiting, the channel ends the wait at once: at the open it closes the
// adapter again, at a receive it gives nothing.
TEST(SlcanChannel, AWaitCutShortEndsAtOnce) {
    SimulatedEncoder encoder;
    // The adapter answers O only after 2 s; the cutter sets the flag after 200 ms, so the open
    // must throw WaitCutShort well within 1.5 s.
    SimulatedSlcanAdapter adapter(encoder, {.openDelay = 2000ms});
    std::atomic<bool> cut{false};
    std::thread cutter([&] {
        std::this_thread::sleep_for(200ms);
        cut = true;
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW_MSG(OpenSlcanChannel(adapter.SlavePath(), kRate125k, 5000ms, kDefaultLineSpeed,
                                      [&] { return cut.load(); }),
                     WaitCutShort,
                     "the wait for the adapter on " + adapter.SlavePath() +
                         " to open the channel was cut short");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
    cutter.join();
    // The closing C can reach the adapter after the throw, so the test polls for up to 4 s until
    // four commands are recorded.
    for (int waited = 0; waited < 400 && adapter.Commands().size() < 4; ++waited) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(adapter.Commands(), (std::vector<std::string>{"C", "S4", "O", "C"}));

    SimulatedSlcanAdapter quiet(encoder);
    cut = false;
    auto channel = OpenSlcanChannel(quiet.SlavePath(), kRate125k, 500ms, kDefaultLineSpeed,
                                    [&] { return cut.load(); });
    // The flag is already set, so a 5 s receive is expected to give nothing within a second.
    cut = true;
    const auto waited = std::chrono::steady_clock::now();
    EXPECT_FALSE(channel->Receive(5000ms));
    EXPECT_LT(std::chrono::steady_clock::now() - waited, 1000ms);
}

TEST(SlcanChannel, APortThatIsMissingBusyOrNoTerminalIsRefused) {
    EXPECT_THROW_MSG(OpenSerialLine("/dev/no-such-adapter"), ChannelError,
                     "cannot open /dev/no-such-adapter: No such file or directory");
    EXPECT_THROW_MSG(OpenSerialLine("/dev/null"), ChannelError,
                     "/dev/null is not a serial line (not a terminal device)");
    SimulatedEncoder encoder;
    SimulatedSlcanAdapter adapter(encoder);
    // first keeps the line open, so a second open of the same path is refused as in use.
    const auto first = OpenSerialLine(adapter.SlavePath());
    EXPECT_THROW_MSG(OpenSerialLine(adapter.SlavePath()), ChannelError,
                     adapter.SlavePath() + " is in use by another program");
}

} // namespace
} // namespace tessarel::can

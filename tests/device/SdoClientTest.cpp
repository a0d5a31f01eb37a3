/*
 * Tests SdoClient, which runs blocking SDO uploads and downloads for one node over a CAN channel,
 * against a SimulatedEncoder reached through the DeviceAtNode5 fixture or a simulated serial-line
 * adapter. The encoder's faults choose expedited or segmented answers, noise, aborts, silence and
 * malformed frames, while its Received and Written lists show what the client sent and what it
 * changed. Failures arrive as SdoFailure, whose kind, abort code and message are checked; the last
 * test checks the text AbortMeaning gives for abort codes.
 */
#include "device/SdoClient.h"

#include "can/SlcanChannel.h"
#include "device/SdoAbortCodes.h"
#include "files/StopSignals.h"
#include "tests/device/DeviceAtNode5.h"
#include "tests/support/ExpectThrowMessage.h"
#include "tests/support/device/SimulatedSlcanAdapter.h"

#include <csignal>
#include <gtest/gtest.h>
#include <pthread.h>
#include <thread>

namespace tessarel::device {
namespace {

using namespace std::chrono_literals;
using testing::SimulatedEncoder;
using Bytes = std::vector<std::uint8_t>;
using Malformed = SimulatedEncoder::Malformed;

class SdoClientTest : public DeviceAtNode5 {
protected:
    // Returns the SdoFailure the upload throws; if none is thrown the test is marked failed and an
    // empty Abort failure is returned so the caller can go on checking.
    SdoFailure Failure(std::uint16_t index, std::uint8_t subIndex) {
        try {
            client.Upload(index, subIndex);
        } catch (const SdoFailure& failure) {
            return failure;
        }
        ADD_FAILURE() << "the upload did not fail";
        return SdoFailure(SdoFailure::Kind::Abort, 0, "");
    }
};

TEST_F(SdoClientTest, ReadsEachWidthExpeditedAndSegmented) {
    // The same bytes must come out whether the encoder answers in one expedited frame or in
    // segments; values are least significant byte first, so 0x250D reads as 0x0D, 0x25.
    for (const bool segmented : {false, true}) {
        encoder.SetFaults({.segmented = segmented});
        EXPECT_EQ(client.Upload(0x13FE, 0), Bytes{0xA5});
        EXPECT_EQ(client.Upload(0x13FF, 1), (Bytes{0x0D, 0x25}));
        EXPECT_EQ(client.Upload(0x1000, 0), (Bytes{0x96, 0x01, 0x02, 0x00}));
        EXPECT_EQ(client.Upload(0x1381, 8), (Bytes{0x08, 0x04, 0x21, 0x61}));
    }
}

TEST_F(SdoClientTest, ReadsAnObjectLongerThanOneSegment) {
    encoder.SetFaults({.segmented = true});
    encoder.Set(0x1018, 4, 0x12345678, 4);
    const std::size_t before = client.Exchanges();
    EXPECT_EQ(client.Upload(0x1018, 4), (Bytes{0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(client.Exchanges() - before, 2u); // the initiation and one segment
}

TEST_F(SdoClientTest, FramesOfOtherNodesAndServicesInBetweenArePassedOver) {
    // noise interleaves frames for other nodes and services with the answers; the client must pass
    // over them in both transfer forms.
    encoder.SetFaults({.noise = true});
    EXPECT_EQ(client.Upload(0x13FF, 2), (Bytes{0x7F, 0x1C}));
    encoder.SetFaults({.segmented = true, .noise = true});
    EXPECT_EQ(client.Upload(0x6100, 2), (Bytes{0, 0, 0, 0}));
}

TEST_F(SdoClientTest, AnAbortCarriesItsCodeAndMeaning) {
    encoder.Remove(0x6101);
    SdoFailure failure = Failure(0x6101, 1);
    EXPECT_EQ(failure.GetKind(), SdoFailure::Kind::Abort);
    EXPECT_EQ(failure.AbortCode(), kAbortNoObject);
    EXPECT_STREQ(failure.what(), "node 5 aborted the transfer of 0x6101 sub 1: 0x06020000 "
                                 "(object does not exist in the object dictionary)");
    EXPECT_EQ(Failure(0x6100, 9).AbortCode(), kAbortNoSubIndex);
    // A code AbortMeaning does not know is shown bare, with no meaning in parentheses.
    encoder.SetFaults({.readAborts = {{{0x1000, 0}, 0x0BADC0DE}}});
    EXPECT_STREQ(Failure(0x1000, 0).what(),
                 "node 5 aborted the transfer of 0x1000 sub 0: 0x0BADC0DE");
}

TEST_F(SdoClientTest, NoAnswerIsATimeoutAfterTheTimeAndNoSooner) {
    encoder.SetFaults({.silent = true});
    const auto start = std::chrono::steady_clock::now();
    SdoFailure failure = Failure(0x1000, 0);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(failure.GetKind(), SdoFailure::Kind::Timeout);
    EXPECT_STREQ(failure.what(), "node 5 does not answer (no SDO response within 200 ms): is the "
                                 "node ID and bitrate right?");
    // This client's timeout is 200 ms, and the failure must not come sooner.
    EXPECT_GE(took, 200ms);
    // The server is told the transfer is over.
    for (int waited = 0; waited < 100 && encoder.Received().size() < 2; ++waited) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_EQ(encoder.Received().size(), 2u);
    const can::CanFrame last = encoder.Received().back();
    // 0x80 is the SDO abort command; bytes 4 to 7 hold the code, least significant byte first.
    EXPECT_EQ(last.data[0], 0x80);
    EXPECT_EQ(last.data[4] | last.data[5] << 8 | last.data[6] << 16 | last.data[7] << 24,
              static_cast<int>(kAbortTimeout));
}

// Once the node has answered, its node ID and rate are right: silence is its own.
TEST_F(SdoClientTest, TheHintIsForANodeThatNeverAnswered) {
    // One answered exchange is enough for the later timeout message to drop the node ID and
    // bitrate hint.
    client.Upload(0x1000, 0);
    encoder.SetFaults({.silent = true});
    EXPECT_STREQ(Failure(0x1000, 0).what(),
                 "node 5 does not answer (no SDO response within 200 ms)");
}

// A stop signal ends the wait on the socket; the client sees it was asked to stop.
TEST(SdoClientCut, AWaitCutShortAbandonsTheTransferAtOnce) {
    Node5OverSocket node;
    node.encoder.SetFaults({.silent = true});
    const StopSignals signals;
    // A 5000 ms timeout against the 2000 ms bound below shows it is the signal, not the timeout,
    // that ends the wait; the predicate turns true once StopSignals has counted the SIGTERM.
    SdoClient client(node.channel, 5, 5000ms, [] { return StopSignals::Received() > 0; });
    const pthread_t waiting = ::pthread_self();
    // pthread_kill aims the signal at this thread, the one blocked in Download, after 100 ms.
    std::thread cutter([&] {
        std::this_thread::sleep_for(100ms);
        ::pthread_kill(waiting, SIGTERM);
    });
    const auto start = std::chrono::steady_clock::now();
    try {
        client.Download(0x13FF, 1, Bytes{0x5B, 0xEB});
        ADD_FAILURE() << "written";
    } catch (const SdoFailure& failure) {
        EXPECT_EQ(failure.GetKind(), SdoFailure::Kind::CutShort);
    }
    cutter.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2000ms);
    // As after a timeout, the server is sent an abort: two frames in all, the download request and
    // the 0x80 abort.
    for (int waited = 0; waited < 100 && node.encoder.Received().size() < 2; ++waited) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_EQ(node.encoder.Received().size(), 2u);
    EXPECT_EQ(node.encoder.Received().back().data[0], 0x80);
}

TEST_F(SdoClientTest, AMalformedAnswerIsNamedAndNeverTakenAsData) {
    struct Case {
        SimulatedEncoder::Faults faults;
        const char* message;
    };
    const Case cases[] = {
        {{.malformed = Malformed::ShortFrame}, "a frame of 5 bytes instead of 8"},
        {{.malformed = Malformed::UnknownCommand}, "command 0xE0 to an upload request"},
        {{.malformed = Malformed::OtherObject}, "the answer is for 0x13FF sub 0"},
        {{.segmented = true, .malformed = Malformed::ToggleBit}, "toggle bit not alternated"},
        {{.segmented = true, .malformed = Malformed::LongerThanSaid}, "more bytes than announced"},
    };
    // Each malformed answer fails as Kind::Malformed, naming 0x13FF sub 1 and what was wrong, and
    // its bytes are never returned as data.
    for (const Case& c : cases) {
        encoder.SetFaults(c.faults);
        SdoFailure failure = Failure(0x13FF, 1);
        EXPECT_EQ(failure.GetKind(), SdoFailure::Kind::Malformed);
        EXPECT_EQ(std::string(failure.what()),
                  std::string("node 5 gave a malformed SDO answer for 0x13FF sub 1: ") + c.message);
    }
}

TEST_F(SdoClientTest, WritesExpeditedInTheObjectsWidth) {
    const Bytes signature{0x5B, 0xEB};
    client.Download(0x13FF, 1, signature);
    // 0x5B, 0xEB goes out least significant first, so the encoder holds 0xEB5B; likewise 's', 'a',
    // 'v', 'e' becomes 0x65766173, with 's' (0x73) the low byte.
    EXPECT_EQ(encoder.Value(0x13FF, 1), 0xEB5Bu);
    EXPECT_EQ(client.Upload(0x13FF, 1), signature);
    const Bytes save{'s', 'a', 'v', 'e'};
    client.Download(0x1010, 1, save);
    EXPECT_EQ(encoder.Value(0x1010, 1), 0x65766173u);
    EXPECT_EQ(encoder.Written(),
              (std::vector<SimulatedEncoder::Address>{{0x13FF, 1}, {0x1010, 1}}));
}

TEST_F(SdoClientTest, AWriteTheNodeRefusesLeavesTheValue) {
    encoder.SetFaults({.writeAbort = kAbortDeviceState});
    try {
        client.Download(0x13FF, 1, Bytes{0x5B, 0xEB});
        ADD_FAILURE() << "written";
    } catch (const SdoFailure& failure) {
        EXPECT_EQ(failure.AbortCode(), kAbortDeviceState);
        EXPECT_STREQ(failure.what(), "node 5 aborted the transfer of 0x13FF sub 1: 0x08000022 "
                                     "(data cannot be transferred or stored because of the "
                                     "present device state)");
    }
    // The refused write leaves the node's earlier 0x250D in place.
    EXPECT_EQ(encoder.Value(0x13FF, 1), 0x250Du);
}

// Reading, writing and failing, the client sends SDO requests to its node and nothing
// else: no NMT command, no frame to another node.
TEST_F(SdoClientTest, SendsNothingButSdoRequestsToItsNode) {
    client.Upload(0x1000, 0);
    encoder.SetFaults({.segmented = true});
    client.Upload(0x1018, 1);
    client.Download(0x13FE, 0, Bytes{0xA5});
    encoder.SetFaults({.malformed = Malformed::UnknownCommand});
    EXPECT_THROW(client.Upload(0x1000, 0), SdoFailure);
    encoder.SetFaults({.silent = true});
    EXPECT_THROW(client.Upload(0x1000, 0), SdoFailure);
    // Every frame must go to 0x605, node 5's SDO request identifier (0x600 plus the node ID), with
    // 8 bytes, and carry a client command in its top three bits: 0x20 download initiation, 0x40
    // upload initiation, 0x60 upload segment or 0x80 abort.
    for (const can::CanFrame& frame : encoder.Received()) {
        EXPECT_EQ(frame.id, 0x605u);
        EXPECT_EQ(frame.length, 8);
        const int specifier = frame.data[0] & 0xE0;
        EXPECT_TRUE(specifier == 0x20 || specifier == 0x40 || specifier == 0x60 ||
                    specifier == 0x80)
            << std::hex << int(frame.data[0]);
    }
}

TEST(SdoClientOverSlcan, ReadsThroughASerialLineAdapter) {
    // Node 12 and a 500 ms timeout, unlike the fixture, with segmented answers and noise crossing
    // the serial line.
    SimulatedEncoder encoder{12};
    encoder.SetFaults({.segmented = true, .noise = true});
    testing::SimulatedSlcanAdapter adapter(encoder);
    auto channel = can::OpenSlcanChannel(adapter.SlavePath(), *can::ParseBitrate("250k"), 500ms);
    SdoClient client(*channel, 12, 500ms);
    EXPECT_EQ(client.Upload(0x61FF, 2), (Bytes{0xAA, 0xFD}));
    client.Download(0x13FE, 0, Bytes{0x00});
    EXPECT_EQ(client.Upload(0x13FE, 0), Bytes{0x00});
}

TEST(SdoAbortCodes, TheCodesHaveTheirMeanings) {
    EXPECT_EQ(AbortMeaning(0x06020000), "object does not exist in the object dictionary");
    EXPECT_EQ(AbortMeaning(0x06090011), "sub-index does not exist");
    EXPECT_EQ(AbortMeaning(0x06010002), "attempt to write a read only object");
    EXPECT_EQ(AbortMeaning(0x05030000), "toggle bit not alternated");
    // A code with no known meaning gives an empty string.
    EXPECT_EQ(AbortMeaning(0x12345678), "");
}

} // namespace
} // namespace tessarel::device

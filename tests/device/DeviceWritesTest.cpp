/*
 * Tests reading and ordered writing of a device's object dictionary through an SdoClient talking
 * to a SimulatedEncoder at node 5. DeviceReader keeps each index and sub-index it has read, so a
 * repeated read costs no exchange until Forget drops it, and its stop predicate only matters when
 * a new request is due. WriteInOrder performs a list of writes one by one, reports each
 * WriteOutcome to a callback and ends at the first failure or stop request. The encoder's injected
 * faults check that each outcome's state matches what the node really holds afterwards.
 */
#include "device/DeviceWrites.h"

#include "can/SlcanChannel.h"
#include "device/DeviceReader.h"
#include "device/SdoAbortCodes.h"
#include "tests/device/DeviceAtNode5.h"
#include "tests/support/device/SimulatedSlcanAdapter.h"

#include <gtest/gtest.h>

namespace tessarel::device {
namespace {

using namespace std::chrono_literals;
using testing::SimulatedEncoder;

using DeviceReaderTest = DeviceAtNode5;

// client.Exchanges counts finished SDO transfers: the second Value is served from the reader's
// store, so the count stays at 1 until Forget makes the next Value ask the node again and see
// 0x1234.
TEST_F(DeviceReaderTest, ReadsEachSubIndexOnce) {
    DeviceReader reader(client);
    EXPECT_EQ(reader.Value(0x13FF, 1).Number(), 0x250Du);
    EXPECT_EQ(reader.Value(0x13FF, 1).Number(), 0x250Du);
    EXPECT_EQ(client.Exchanges(), 1u);
    reader.Forget(0x13FF, 1);
    encoder.Set(0x13FF, 1, 0x1234, 2);
    EXPECT_EQ(reader.Value(0x13FF, 1).Number(), 0x1234u);
    EXPECT_EQ(client.Exchanges(), 2u);
}

TEST_F(DeviceReaderTest, AStopRequestEndsTheReadingBeforeTheNextRead) {
    bool stop = false;
    // The predicate is consulted only when a value must come from the node, so an uncached
    // sub-index throws ReadStopped without any request going out.
    DeviceReader reader(client, [&] { return stop; });
    EXPECT_EQ(reader.Value(0x13FF, 1).Number(), 0x250Du);
    stop = true;
    EXPECT_EQ(reader.Value(0x13FF, 1).Number(), 0x250Du); // read already: no request
    EXPECT_THROW(reader.Value(0x13FF, 2), ReadStopped);
    EXPECT_EQ(client.Exchanges(), 1u);
}

TEST_F(DeviceReaderTest, AnAbsentObjectOrSubIndexIsAValueNotAFailure) {
    encoder.Remove(0x6101);
    DeviceReader reader(client);
    // An abort is kept in the value as abortCode and abortText instead of being thrown;
    // HoldsObject is false for 0x6101, removed above, but true for 0x6100 although its sub-index 9
    // is absent.
    EXPECT_FALSE(reader.HoldsObject(0x6101, 1));
    EXPECT_EQ(reader.Value(0x6101, 1).abortText,
              "0x06020000 (object does not exist in the object dictionary)");
    EXPECT_TRUE(reader.HoldsObject(0x6100, 9));
    EXPECT_EQ(reader.Value(0x6100, 9).abortCode, kAbortNoSubIndex);
    EXPECT_FALSE(reader.Value(0x6100, 9).Number());
    // Silence is no answer from the node, so it still throws SdoFailure instead of becoming a
    // value.
    encoder.SetFaults({.silent = true});
    EXPECT_THROW(reader.Value(0x1000, 0), SdoFailure);
}

using WriteInOrderTest = DeviceAtNode5;

// The three writes in the order they must reach the node; Sign runs them with no stop and no
// callback, and each case below lists the states of their outcomes in this order.
const std::vector<DeviceWrite> kSigning{
    {0x13FF, 1, 0xEB5B, 2, 0x250D, WritePurpose::Signature},
    {0x13FE, 0, 0xA5, 1, 0x00, WritePurpose::ValidFlag},
    {0x1010, 1, kSaveCommand, 4, std::nullopt, WritePurpose::Save},
};

const auto kNeverStop = [] { return false; };

WritesDone Sign(SdoClient& client) {
    return WriteInOrder(client, kSigning, kNeverStop, [](const WriteOutcome&) {});
}

std::vector<WriteState> States(const WritesDone& done) {
    std::vector<WriteState> states;
    for (const WriteOutcome& outcome : done.outcomes) {
        states.push_back(outcome.state);
    }
    return states;
}

TEST_F(WriteInOrderTest, WritesAndReadsBackEach) {
    // The flag starts at 0x00, so its write of 0xA5 changes what the node holds.
    encoder.Set(0x13FE, 0, 0x00, 1);
    std::vector<std::uint16_t> told;
    const WritesDone done = WriteInOrder(client, kSigning, kNeverStop, [&](const WriteOutcome& o) {
        told.push_back(o.write.index);
    });
    // Whole and an empty failed mean every write went through; told shows the callback ran once
    // per write, in list order.
    EXPECT_TRUE(done.Whole());
    EXPECT_FALSE(done.failed);
    EXPECT_EQ(told, (std::vector<std::uint16_t>{0x13FF, 0x13FE, 0x1010}));
    EXPECT_EQ(encoder.Value(0x13FF, 1), 0xEB5Bu);
    EXPECT_EQ(encoder.Value(0x13FE, 0), 0xA5u);
    EXPECT_EQ(encoder.Value(0x1010, 1), kSaveCommand);
}

// Each way a write can end, with what the node holds afterwards: the account never
// says "not written" of a value the node took, nor "written" of one it did not confirm.
TEST(WriteInOrder, EachWriteEndsInAStateThatIsTrue) {
    using enum WriteState;
    using Faults = SimulatedEncoder::Faults;
    // One fault set with the states it must produce, the failing outcome's why, and the signature
    // value the node keeps.
    struct Case {
        const char* what;
        Faults faults;
        std::vector<WriteState> states;
        std::optional<std::uint32_t> signatureHeld; // 0x13FF sub 1 afterwards
        const char* why;
    };
    // With the answer lost the node holds 0xEB5B though nothing confirmed it, hence
    // MayHaveBeenWritten rather than NotWritten; with writesLost the node confirms yet keeps
    // 0x250D, which only the read-back shows.
    const Case cases[] = {
        {"the node refuses every write",
         {.writeAbort = kAbortDeviceState},
         {NotWritten, NotWritten, NotWritten},
         0x250D,
         "node 5 aborted the transfer of 0x13FF sub 1: 0x08000022 (data cannot be transferred "
         "or stored because of the present device state)"},
        {"the node refuses the flag",
         {.writeAborts = {{{0x13FE, 0}, 0x06010002}}},
         {Written, NotWritten, NotWritten},
         0xEB5B,
         "node 5 aborted the transfer of 0x13FE sub 0: 0x06010002 (attempt to write a read only "
         "object)"},
        {"confirmed, and the value kept as it was",
         {.writesLost = true},
         {ReadBackDiffers, NotWritten, NotWritten},
         0x250D,
         "read back 0x250D after writing 0xEB5B"},
        {"no answer at all",
         {.silent = true},
         {MayHaveBeenWritten, NotWritten, NotWritten},
         0x250D,
         "node 5 does not answer (no SDO response within 200 ms): is the node ID and bitrate "
         "right?"},
        {"taken, and its answer lost",
         {.lostAnswers = {{0x13FF, 1}}},
         {MayHaveBeenWritten, NotWritten, NotWritten},
         0xEB5B,
         "node 5 does not answer (no SDO response within 200 ms): is the node ID and bitrate "
         "right?"},
        {"taken, and its read-back unanswered",
         {.silentReadBacks = {{0x13FF, 1}}},
         {ReadBackFailed, NotWritten, NotWritten},
         0xEB5B,
         // It answered before: it is the node meant, on the rate meant.
         "node 5 does not answer (no SDO response within 200 ms)"},
        {"the save answered late",
         {.downloadDelays = {{{0x1010, 1}, std::chrono::milliseconds(400)}}},
         {Written, Written, MayHaveBeenWritten},
         0xEB5B,
         // It answered before: it is the node meant, on the rate meant.
         "node 5 does not answer (no SDO response within 200 ms)"},
    };
    // Each case gets its own node so faults and written values cannot carry into the next; failed
    // indexes the outcome that ended the run, and every write after it stays NotWritten.
    for (const Case& c : cases) {
        Node5OverSocket node;
        node.encoder.Set(0x13FE, 0, 0x00, 1);
        node.encoder.SetFaults(c.faults);
        const WritesDone done = Sign(node.client);
        EXPECT_EQ(States(done), c.states) << c.what;
        ASSERT_TRUE(done.failed) << c.what;
        EXPECT_EQ(done.outcomes[*done.failed].why, c.why) << c.what;
        EXPECT_EQ(node.encoder.Value(0x13FF, 1), c.signatureHeld) << c.what;
    }
}

TEST_F(WriteInOrderTest, AReadBackThatDiffersSaysWhatWasRead) {
    encoder.SetFaults({.writesLost = true});
    const WritesDone done = Sign(client);
    // readBack holds the raw bytes, least significant first: 0x0D, 0x25 is the 0x250D the node
    // kept instead of 0xEB5B.
    EXPECT_EQ(done.outcomes[0].readBack, (std::vector<std::uint8_t>{0x0D, 0x25}));
}

TEST_F(WriteInOrderTest, AStopRequestEndsTheRunBeforeTheNextWrite) {
    int asked = 0;
    // The first call returns false, so 0x13FF is written; the second returns true, so the run ends
    // interrupted, with no failure, after one write.
    const WritesDone done = WriteInOrder(
        client, kSigning, [&] { return ++asked == 2; }, [](const WriteOutcome&) {});
    EXPECT_TRUE(done.interrupted);
    EXPECT_FALSE(done.failed);
    EXPECT_EQ(States(done),
              (std::vector{WriteState::Written, WriteState::NotWritten, WriteState::NotWritten}));
    EXPECT_EQ(encoder.Written(), (std::vector<SimulatedEncoder::Address>{{0x13FF, 1}}));
}

// Over a serial-line adapter: a frame the adapter refuses reached no node, and a line
// lost after a confirmed write leaves that write confirmed.
TEST(WriteInOrderOverSlcan, TheAdaptersFaultsEndInTrueStates) {
    using enum WriteState;
    {
        SimulatedEncoder encoder{5};
        // refuseFrames makes the adapter reject every frame, so no request reaches the encoder and
        // nothing is written.
        testing::SimulatedSlcanAdapter adapter(encoder, {.refuseFrames = true});
        auto channel =
            can::OpenSlcanChannel(adapter.SlavePath(), *can::ParseBitrate("250k"), 300ms);
        SdoClient client(*channel, 5, 300ms);
        const WritesDone done = Sign(client);
        EXPECT_EQ(States(done), (std::vector{NotWritten, NotWritten, NotWritten}));
        EXPECT_EQ(encoder.Written(), std::vector<SimulatedEncoder::Address>{});
    }
    {
        SimulatedEncoder encoder{5};
        // The line is lost at the read-back of 0x13FF sub 1: the write was confirmed and the node
        // holds 0xEB5B, but the check could not be made, hence ReadBackFailed.
        encoder.SetFaults({.hangUpAtReadBacks = {{0x13FF, 1}}});
        testing::SimulatedSlcanAdapter adapter(encoder);
        auto channel =
            can::OpenSlcanChannel(adapter.SlavePath(), *can::ParseBitrate("250k"), 300ms);
        SdoClient client(*channel, 5, 300ms);
        const WritesDone done = Sign(client);
        EXPECT_EQ(States(done), (std::vector{ReadBackFailed, NotWritten, NotWritten}));
        EXPECT_EQ(encoder.Value(0x13FF, 1), 0xEB5Bu);
    }
}

} // namespace
} // namespace tessarel::device

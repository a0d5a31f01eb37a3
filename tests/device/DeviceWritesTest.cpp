#include "device/DeviceWrites.h"

#include "device/DeviceReader.h"
#include "device/SdoAbortCodes.h"
#include "tests/device/DeviceAtNode5.h"

#include <gtest/gtest.h>

namespace tessarel::device {
namespace {

using namespace std::chrono_literals;
using testing::SimulatedEncoder;

using DeviceReaderTest = DeviceAtNode5;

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

TEST_F(DeviceReaderTest, AnAbsentObjectOrSubIndexIsAValueNotAFailure) {
    encoder.Remove(0x6101);
    DeviceReader reader(client);
    EXPECT_FALSE(reader.HoldsObject(0x6101, 1));
    EXPECT_EQ(reader.Value(0x6101, 1).abortText,
              "0x06020000 (object does not exist in the object dictionary)");
    EXPECT_TRUE(reader.HoldsObject(0x6100, 9));
    EXPECT_EQ(reader.Value(0x6100, 9).abortCode, kAbortNoSubIndex);
    EXPECT_FALSE(reader.Value(0x6100, 9).Number());
    encoder.SetFaults({.silent = true});
    EXPECT_THROW(reader.Value(0x1000, 0), SdoFailure);
}

TEST_F(DeviceReaderTest, TheIdentityHasItsFourParts) {
    encoder.Set(0x1018, 4, 0xCAFE0042, 4);
    DeviceReader reader(client);
    const DeviceIdentity identity = reader.Identity();
    EXPECT_EQ(identity.vendorId, 0x4D2u);
    EXPECT_EQ(identity.productCode, 0x10203u);
    EXPECT_EQ(identity.revision, 0x20001u);
    EXPECT_EQ(identity.serialNumber, 0xCAFE0042u);
}

TEST(PlanWrites, OnlyWhatDiffersThenTheFlagThenSave) {
    const std::vector<SignatureToStore> one{{0x13FF, 1, 0xEB5B, 0x0000},
                                            {0x13FF, 2, 0x1C7F, 0x1C7F}};
    const auto writes = PlanWrites(one, 0xA5, true);
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].index, 0x13FF);
    EXPECT_EQ(writes[0].value, 0xEB5Bu);
    EXPECT_EQ(writes[0].held, 0u);
    EXPECT_EQ(writes[1].index, kValidFlagIndex); // again, though it was set
    EXPECT_EQ(writes[2].value, kSaveCommand);
    EXPECT_FALSE(writes[2].readBack);

    const std::vector<SignatureToStore> stored{{0x13FF, 1, 0xEB5B, 0xEB5B}};
    EXPECT_TRUE(PlanWrites(stored, 0xA5, true).empty());
    const auto flagOnly = PlanWrites(stored, 0x00, false);
    ASSERT_EQ(flagOnly.size(), 1u);
    EXPECT_EQ(flagOnly[0].index, kValidFlagIndex);
}

using WriteInOrderTest = DeviceAtNode5;

const std::vector<DeviceWrite> kSigning{
    {0x13FF, 1, 0xEB5B, 2, 0x250D, true},
    {0x13FE, 0, 0xA5, 1, 0x00, true},
    {0x1010, 1, kSaveCommand, 4, std::nullopt, false},
};

TEST_F(WriteInOrderTest, WritesAndReadsBackEach) {
    encoder.Set(0x13FE, 0, 0x00, 1);
    const WritesDone done = WriteInOrder(
        client, kSigning, [] { return false; }, [](const DeviceWrite&) {});
    EXPECT_EQ(done.written.size(), 3u);
    EXPECT_FALSE(done.failed);
    EXPECT_EQ(encoder.Value(0x13FF, 1), 0xEB5Bu);
    EXPECT_EQ(encoder.Value(0x13FE, 0), 0xA5u);
    EXPECT_EQ(encoder.Value(0x1010, 1), kSaveCommand);
}

TEST_F(WriteInOrderTest, TheFirstFailureEndsTheRun) {
    encoder.Set(0x13FE, 0, 0x00, 1);
    encoder.SetFaults({.writeAbort = kAbortDeviceState});
    WritesDone done = WriteInOrder(
        client, kSigning, [] { return false; }, [](const DeviceWrite&) {});
    EXPECT_TRUE(done.written.empty());
    ASSERT_TRUE(done.failed);
    EXPECT_EQ(done.failed->index, 0x13FF);
    EXPECT_EQ(done.failure, "node 5 aborted the transfer of 0x13FF sub 1: 0x08000022 (data "
                            "cannot be transferred or stored because of the present device state)");
    EXPECT_EQ(encoder.Value(0x13FE, 0), 0x00u);
    EXPECT_TRUE(encoder.Written().empty());

    encoder.SetFaults({.writesLost = true});
    done = WriteInOrder(
        client, kSigning, [] { return false; }, [](const DeviceWrite&) {});
    ASSERT_TRUE(done.failed);
    EXPECT_EQ(done.failure, "read back 0x250D after writing 0xEB5B");
    EXPECT_EQ(encoder.Written().size(), 0u);

    encoder.SetFaults({.silent = true});
    done = WriteInOrder(
        client, kSigning, [] { return false; }, [](const DeviceWrite&) {});
    ASSERT_TRUE(done.failed);
    EXPECT_EQ(done.failed->index, 0x13FF);
}

TEST_F(WriteInOrderTest, AStopRequestEndsTheRunBeforeTheNextWrite) {
    int asked = 0;
    const WritesDone done = WriteInOrder(
        client, kSigning, [&] { return ++asked == 2; }, [](const DeviceWrite&) {});
    EXPECT_TRUE(done.interrupted);
    EXPECT_EQ(done.written.size(), 1u);
    EXPECT_EQ(encoder.Written(), (std::vector<SimulatedEncoder::Address>{{0x13FF, 1}}));
}

} // namespace
} // namespace tessarel::device

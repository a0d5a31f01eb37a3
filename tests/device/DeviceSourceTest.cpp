/*
 * These tests run the configuration check against a simulated encoder at node 5, reached through
 * the SDO client over a socket pair. Check builds a DeviceReader on the client and wraps it in a
 * DeviceSource. It then runs CheckEncoderObjects followed by NoteConfigurationValid on one
 * ConfigurationCheck whose nodeId is set first. Individual tests change the encoder's answers,
 * through Set with a value and byte width or through SetFaults, before calling Check. They cover
 * the identity read, answers whose size does not match the data type, answers without a size, a
 * stored signature of the wrong size, and the note on the valid flag.
 */
#include "device/DeviceSource.h"

#include "check/ObjectSource.h"
#include "tests/device/DeviceAtNode5.h"

#include <gtest/gtest.h>

namespace tessarel::device {
namespace {

using Problem = check::Finding::Problem;

// The check over the node at the other end, as device check makes it.
check::ConfigurationCheck Check(SdoClient& client) {
    DeviceReader reader(client);
    DeviceSource source(reader);
    check::ConfigurationCheck check;
    check.nodeId = 5;
    check::CheckEncoderObjects(source, check);
    // The string passed here becomes the note's why, as AConfigurationNotMarkedValidIsANote
    // checks.
    check::NoteConfigurationValid(source, check, "device sign writes it");
    return check;
}

using DeviceSourceTest = DeviceAtNode5;

TEST_F(DeviceSourceTest, TheIdentityHasItsFourParts) {
    // Only the serial number is overwritten. The vendor ID, product code and revision come from
    // the simulated encoder as it starts.
    encoder.Set(0x1018, 4, 0xCAFE0042, 4);
    const check::DeviceIdentity identity = Check(client).identity;
    EXPECT_EQ(identity.vendorId, 0x4D2u);
    EXPECT_EQ(identity.productCode, 0x10203u);
    EXPECT_EQ(identity.revision, 0x20001u);
    EXPECT_EQ(identity.serialNumber, 0xCAFE0042u);
}

// A value given in another size than its data type's is no value of it, whatever its
// bytes: the finding names the sub-index, what came and what was expected.
TEST(DeviceSource, AValueOfAnotherSizeThanItsTypeIsAFinding) {
    struct Case {
        std::uint16_t index;
        std::uint8_t subIndex;
        std::uint32_t value;
        std::size_t width;
        const char* given;
        const char* expected;
    };
    // Each case gives a width other than the data type's. The finding quotes the bytes as hex at
    // the given width, and accepted names the size of the expected type.
    const Case cases[] = {
        {0x1301, 1, 1, 2, "2 bytes (0x0001)", "1 byte (UNSIGNED8)"},
        {0x1301, 2, 25, 1, "1 byte (0x19)", "2 bytes (UNSIGNED16)"},
        {0x1301, 2, 25, 4, "4 bytes (0x00000019)", "2 bytes (UNSIGNED16)"},
        {0x1301, 4, 254, 4, "4 bytes (0x000000FE)", "1 byte (UNSIGNED8)"},
        {0x1381, 0, 8, 2, "2 bytes (0x0008)", "1 byte (UNSIGNED8)"},
        {0x1382, 1, 0x61240108, 8, "8 bytes (0x0000000061240108)", "4 bytes (UNSIGNED32)"},
        {0x6101, 5, 1, 1, "1 byte (0x01)", "2 bytes (UNSIGNED16)"},
        {0x13FF, 1, 0x0D, 1, "1 byte (0x0D)", "2 bytes (UNSIGNED16)"},
    };
    for (const Case& c : cases) {
        // A fresh node per case, so one case's wrong-sized value cannot leak into the next.
        Node5OverSocket node;
        node.encoder.Set(c.index, c.subIndex, c.value, c.width);
        const check::ConfigurationCheck check = Check(node.client);
        const auto finding = std::find_if(
            check.findings.begin(), check.findings.end(),
            [](const check::Finding& finding) { return finding.problem == Problem::WrongSize; });
        ASSERT_NE(finding, check.findings.end()) << c.index << ":" << int(c.subIndex);
        EXPECT_EQ(finding->address, (check::ObjectAddress{c.index, c.subIndex}));
        EXPECT_EQ(finding->text, c.given);
        EXPECT_EQ(finding->accepted, c.expected);
        EXPECT_FALSE(check.Clean());
    }
}

TEST_F(DeviceSourceTest, AnswersWithoutASizeAreTakenAsWideAsTheirDataTypes) {
    // Answers carry no size, yet nothing is flagged: each value is read at its type's width, so
    // 0x1301 sub-index 1 still yields 1.
    encoder.SetFaults({.unsized = true});
    const check::ConfigurationCheck check = Check(client);
    EXPECT_TRUE(check.findings.empty());
    EXPECT_TRUE(check.notes.empty());
    EXPECT_TRUE(check.Clean());
    EXPECT_EQ(check.identity.serialNumber, 0x12345678u);
    EXPECT_EQ(check.values.at({0x1301, 1}).value, 1);
}

TEST_F(DeviceSourceTest, AStoredSignatureOfAnotherSizeIsNotStored) {
    encoder.Set(0x13FF, 1, 0x250D, 4);
    const check::ConfigurationCheck check = Check(client);
    // A 4-byte answer to this field leaves no stored value, so the signature cannot match even
    // though the computed value equals the bytes sent.
    EXPECT_FALSE(check.signatures[0].stored.value);
    EXPECT_EQ(check.signatures[0].computed, 0x250D);
    EXPECT_FALSE(check.signatures[0].Matches());
}

TEST_F(DeviceSourceTest, AConfigurationNotMarkedValidIsANote) {
    // The default encoder draws no note. Writing 0x00 to 13FE draws ConfigurationNotValid quoting
    // "0x0", and the check stays Clean because notes are not findings.
    EXPECT_TRUE(Check(client).notes.empty());
    encoder.Set(0x13FE, 0, 0x00, 1);
    const check::ConfigurationCheck check = Check(client);
    ASSERT_EQ(check.notes.size(), 1u);
    EXPECT_EQ(check.notes[0].problem, Problem::ConfigurationNotValid);
    EXPECT_EQ(check.notes[0].text, "0x0");
    EXPECT_EQ(check.notes[0].why, "device sign writes it");
    EXPECT_TRUE(check.Clean());
}

} // namespace
} // namespace tessarel::device

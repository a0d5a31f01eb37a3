/*
 * Checks PlanWrites, which turns configuration values, each a value to store beside what the
 * device holds, into an ordered list of DeviceWrite records. A table of fixed cases compares the
 * plans, rendered as index:sub=value text by Text and Texts, with expected lists. A second test
 * reads each write's purpose, width, held value and read-back flag. The last test draws 500 random
 * configurations and replays each plan through DeviceModel, which refuses any write that breaks an
 * SRDO rule. It then checks that every write belongs to a changed object and that the model ends
 * holding every configured value.
 */
#include "device/WritePlan.h"

#include "encoding/AsciiText.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <string>

namespace tessarel::device {
namespace {

using Address = std::pair<std::uint16_t, std::uint8_t>;

// Renders a write for comparison: the index as four hex digits, the sub-index in decimal, and the
// value in as few hex digits as it needs. So index 0x13FE, sub 0, value 0xA5 reads 0x13FE:0=0xA5,
// and value 0 reads 0x0, as the expected lists show.
std::string Text(const DeviceWrite& write) {
    return HexText(write.index, 4) + ":" + std::to_string(write.subIndex) + "=" +
           HexText(write.value);
}

// Keeps the writes in plan order, which is what the cases compare.
std::vector<std::string> Texts(const std::vector<DeviceWrite>& writes) {
    std::vector<std::string> texts;
    for (const DeviceWrite& write : writes) {
        texts.push_back(Text(write));
    }
    return texts;
}

// SRDO 1 with the encoder's values: direction, refresh time, SRVT, the two COB-IDs,
// two mapping entries.
std::vector<ConfigurationValue> Srdo1(std::uint32_t cobId1, std::uint32_t heldCobId1) {
    // Each entry is index, sub-index, value to store, width in bytes and the value the device
    // holds. Only the COB-IDs at sub-indices 5 and 6 can differ between the two, and sub 6 is
    // always one above sub 5.
    return {
        {0x1301, 1, 1, 1, 1},
        {0x1301, 2, 25, 2, 25},
        {0x1301, 3, 20, 1, 20},
        {0x1301, 5, cobId1, 4, heldCobId1},
        {0x1301, 6, cobId1 + 1, 4, heldCobId1 + 1},
        {0x1381, 0, 2, 1, 2},
        {0x1381, 1, 0x61200120, 4, 0x61200120},
        {0x1381, 2, 0x61210120, 4, 0x61210120},
    };
}

TEST(PlanWrites, WhatDiffersInAnOrderTheDeviceAccepts) {
    struct Case {
        const char* what;
        ConfigurationToStore configuration;
        std::vector<std::string> writes;
    };
    // Both signatures use 0x13FF sub 1; in stored the value to store equals the held one, in
    // changed it does not, so only changed yields a signature write.
    const SignatureToStore stored{0x13FF, 1, 0x250D, 0x250D};
    const SignatureToStore changed{0x13FF, 1, 0xEB5B, 0x250D};
    // Entry 7 of the list is mapping sub 2, now held as another value, so only 0x1381:2 differs.
    std::vector<ConfigurationValue> mapping = Srdo1(0x101, 0x101);
    mapping[7].held = 0x61220120;
    // The device holds direction 0 at 0x1301:1 where 1 is to be stored.
    std::vector<ConfigurationValue> switchedOn = Srdo1(0x101, 0x101);
    switchedOn[0].held = 0;
    // An object outside the SRDOs whose held 0 differs from 0x12345678.
    std::vector<ConfigurationValue> position = Srdo1(0x101, 0x101);
    position.push_back({0x6100, 2, 0x12345678, 4, 0});
    // As the last five cases show, any other write is followed by the flag write even when 0xA5 is
    // held, and a requested save comes last. A changed COB-ID is framed by setting 0x1301:1 to 0
    // and back to 1, and a changed mapping entry is also framed by zeroing the count at 0x1381:0
    // and restoring it.
    const Case cases[] = {
        {"nothing differs", {Srdo1(0x101, 0x101), {stored}, 0xA5, false}, {}},
        {"the save is written alone when asked",
         {Srdo1(0x101, 0x101), {stored}, 0xA5, true},
         {"0x1010:1=0x65766173"}},
        {"the flag that is not set",
         {Srdo1(0x101, 0x101), {stored}, 0x00, false},
         {"0x13FE:0=0xA5"}},
        {"a signature, then the flag again",
         {Srdo1(0x101, 0x101), {changed}, 0xA5, true},
         {"0x13FF:1=0xEB5B", "0x13FE:0=0xA5", "0x1010:1=0x65766173"}},
        {"the COB-IDs while the SRDO is off",
         {Srdo1(0x121, 0x101), {changed}, 0xA5, false},
         {"0x1301:1=0x0", "0x1301:5=0x121", "0x1301:6=0x122", "0x1301:1=0x1", "0x13FF:1=0xEB5B",
          "0x13FE:0=0xA5"}},
        {"a mapping entry while the mapping counts none",
         {mapping, {}, 0xA5, false},
         {"0x1301:1=0x0", "0x1381:0=0x0", "0x1381:2=0x61210120", "0x1381:0=0x2", "0x1301:1=0x1",
          "0x13FE:0=0xA5"}},
        {"an SRDO that was off is switched on last, not off first",
         {switchedOn, {}, 0xA5, false},
         {"0x1301:1=0x1", "0x13FE:0=0xA5"}},
        {"another object's value between the SRDOs' and their directions",
         {position, {}, 0xA5, false},
         {"0x6100:2=0x12345678", "0x13FE:0=0xA5"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Texts(PlanWrites(c.configuration)), c.writes) << c.what;
    }
}

// The plan has seven writes: SRDO off, both COB-IDs, SRDO on, signature, flag and save. The
// signature's held value and the flag are given as nullopt, so those two writes carry no held
// value.
TEST(PlanWrites, EachWriteSaysWhatTheDeviceHeldAndWhy) {
    const std::vector<DeviceWrite> writes =
        PlanWrites({Srdo1(0x121, 0x101), {{0x13FF, 1, 0xEB5B, std::nullopt}}, std::nullopt, true});
    ASSERT_EQ(writes.size(), 7u);
    EXPECT_EQ(writes[0].purpose, WritePurpose::SrdoInvalid);
    EXPECT_EQ(writes[0].held, 1u);
    EXPECT_EQ(writes[1].purpose, WritePurpose::Configuration);
    EXPECT_EQ(writes[1].width, 4u);
    EXPECT_EQ(writes[1].held, 0x101u);
    EXPECT_EQ(writes[4].purpose, WritePurpose::Signature);
    EXPECT_EQ(writes[4].held, std::nullopt);
    EXPECT_EQ(writes[5].purpose, WritePurpose::ValidFlag);
    EXPECT_EQ(writes[5].held, std::nullopt);
    // The flag write is expected to be read back after it is written, the save write not.
    EXPECT_TRUE(writes[5].ReadBack());
    EXPECT_EQ(writes[6].purpose, WritePurpose::Save);
    EXPECT_FALSE(writes[6].ReadBack());
}

// A device as the writes leave it, one write at a time, with the rules a device keeps
// while it takes them.
class DeviceModel {
public:
    // Starts from the held values only; a value without one stays out of the map, so Get reads it
    // as 0xFFFFFFFF.
    explicit DeviceModel(const std::vector<ConfigurationValue>& values) {
        for (const ConfigurationValue& value : values) {
            if (value.held) {
                values_[{value.index, value.subIndex}] = *value.held;
            }
        }
    }

    // Empty when the device takes the write; else the rule it breaks.
    std::string Take(const DeviceWrite& write) {
        const Address address{write.index, write.subIndex};
        // Communication objects run from 0x1301 to 0x1340, their mappings 0x80 above, so a mapping
        // index less 0x80 names its SRDO: 0x1381 gives 0x1301.
        const bool communication = write.index >= 0x1301 && write.index <= 0x1340;
        const bool mapping = write.index >= 0x1381 && write.index <= 0x13C0;
        const std::uint16_t srdo =
            communication ? write.index : static_cast<std::uint16_t>(write.index - 0x80);
        // Any mapping write, and any communication write except the direction at sub 1, needs the
        // SRDO's sub 1 at 0. An SRDO whose sub 1 was never held reads 0xFFFFFFFF there and so
        // counts as in use.
        if ((communication && write.subIndex != 1) || mapping) {
            if (Get(srdo, 1) != 0) {
                return Text(write) + " while the SRDO is in use";
            }
        }
        // A mapping entry may change only while the count at sub 0 is 0; writing the count itself
        // is exempt.
        if (mapping && write.subIndex != 0 && Get(write.index, 0) != 0) {
            return Text(write) + " while the mapping counts entries";
        }
        // Stored before the identifier check, so the check sees the device as this write leaves
        // it.
        values_[address] = write.value;
        // No two SRDOs in use on one identifier.
        std::set<std::uint32_t> identifiers;
        // Only SRDOs whose sub 1 is held and nonzero count. Both their COB-IDs, sub 5 and sub 6,
        // go into one set, so a clash is found between two SRDOs or within one.
        for (std::uint16_t index = 0x1301; index <= 0x1340; ++index) {
            if (values_.contains({index, 1}) && Get(index, 1) != 0) {
                for (const std::uint8_t sub : {5, 6}) {
                    if (!identifiers.insert(Get(index, sub)).second) {
                        return Text(write) + " puts two SRDOs in use on one identifier";
                    }
                }
            }
        }
        return {};
    }

    // Reads 0xFFFFFFFF for an address neither held at the start nor written since.
    std::uint32_t Get(std::uint16_t index, std::uint8_t subIndex) const {
        const auto found = values_.find({index, subIndex});
        return found == values_.end() ? 0xFFFFFFFF : found->second;
    }

private:
    std::map<Address, std::uint32_t> values_;
};

// Up to four of the 64 SRDOs, in use or not, with COB-IDs that no two in use share, a
// mapping of up to 16 entries and another object's values; what the device holds and
// what it is to hold drawn alike, sharing some values.
std::vector<ConfigurationValue> RandomConfiguration(std::mt19937& random) {
    // Draws uniformly from lowest to highest, both included.
    const auto draw = [&](std::uint32_t lowest, std::uint32_t highest) {
        return std::uniform_int_distribution<std::uint32_t>(lowest, highest)(random);
    };
    std::vector<ConfigurationValue> values;
    std::set<std::uint16_t> srdos;
    // The bound is drawn anew on each pass, so the loop stops once the set is at least as large as
    // a fresh draw. It always runs at least once and ends with one to four SRDOs.
    while (srdos.size() < draw(1, 4)) {
        srdos.insert(static_cast<std::uint16_t>(draw(1, 64)));
    }
    // Each SRDO its own pair of identifiers, on the device and in the configuration:
    // the first of the shuffled pairs for the configuration, the second half for what a
    // device holds that differs.
    std::vector<std::uint32_t> pairs;
    // The odd identifiers from 0x101 to 0x17F, 64 in all. Each SRDO uses cobId and cobId + 1, so
    // no two pairs overlap.
    for (std::uint32_t cobId = 0x101; cobId < 0x180; cobId += 2) {
        pairs.push_back(cobId);
    }
    std::shuffle(pairs.begin(), pairs.end(), random);
    // With at most four SRDOs, next stays below 4 and differing held pairs come from index 32 on,
    // so they never meet a configured pair.
    std::size_t next = 0;
    const auto value = [&](std::uint16_t index, std::uint8_t sub, std::size_t width,
                           std::uint32_t to, std::uint32_t held) {
        // One time in three the device holds the separately drawn held value, else exactly the
        // value to store.
        values.push_back({index, sub, to, width, draw(0, 2) == 0 ? held : to});
    };
    for (const std::uint16_t srdo : srdos) {
        const auto communication = static_cast<std::uint16_t>(0x1300 + srdo);
        const auto mapping = static_cast<std::uint16_t>(0x1380 + srdo);
        // One SRDO in three keeps its COB-IDs as held.
        const bool same = draw(0, 2) == 0;
        const std::uint32_t cobId = pairs[next];
        const std::uint32_t heldCobId = same ? cobId : pairs[pairs.size() / 2 + next];
        ++next;
        // DeviceModel treats direction 0 as not in use, so a drawn 1 or 2 puts the SRDO in use.
        value(communication, 1, 1, draw(0, 2), draw(0, 2));
        value(communication, 2, 2, draw(1, 100), draw(1, 100));
        value(communication, 3, 1, draw(1, 255), draw(1, 255));
        values.push_back({communication, 5, cobId, 4, heldCobId});
        values.push_back({communication, 6, cobId + 1, 4, heldCobId + 1});
        // An even count from 0 to 16. Entries are made only up to the configured count, so entries
        // beyond it under a larger held count are never held and read 0xFFFFFFFF.
        const std::uint32_t count = 2 * draw(0, 8);
        value(mapping, 0, 1, count, 2 * draw(0, 8));
        for (std::uint8_t sub = 1; sub <= count; ++sub) {
            value(mapping, sub, 4, draw(0, 0xFFFFFFFF), draw(0, 0xFFFFFFFF));
        }
    }
    // Six one-byte values of an object outside both SRDO ranges, which DeviceModel takes under no
    // rule but the identifier check.
    for (std::uint8_t sub = 1; sub <= 6; ++sub) {
        value(0x6101, sub, 1, draw(0, 255), draw(0, 255));
    }
    return values;
}

TEST(PlanWrites, NoMomentBreaksADevicesRulesAndTheEndIsTheConfiguration) {
    // A fixed seed makes each failing round repeat by its number.
    std::mt19937 random(2024);
    for (int round = 0; round < 500; ++round) {
        const std::vector<ConfigurationValue> values = RandomConfiguration(random);
        const std::vector<DeviceWrite> writes = PlanWrites({values, {}, 0xA5, false});
        DeviceModel device(values);
        // Objects with any differing value, with a mapping counted under its SRDO's communication
        // index, since a mapping change also brings writes to that SRDO's direction.
        std::set<std::uint16_t> changed;
        for (const ConfigurationValue& value : values) {
            if (value.Differs()) {
                changed.insert(value.index >= 0x1381 && value.index <= 0x13C0
                                   ? static_cast<std::uint16_t>(value.index - 0x80)
                                   : value.index);
            }
        }
        for (const DeviceWrite& write : writes) {
            // The flag's object is among no drawn values, so its write is neither replayed nor
            // checked against the changed objects.
            if (write.purpose == WritePurpose::ValidFlag) {
                continue;
            }
            // Take returns the rule a write breaks, or an empty string; the assertion ends the
            // test at the first broken rule.
            ASSERT_EQ(device.Take(write), "") << "round " << round;
            const std::uint16_t object = write.index >= 0x1381 && write.index <= 0x13C0
                                             ? static_cast<std::uint16_t>(write.index - 0x80)
                                             : write.index;
            // A write to an object with nothing differing would be one the plan did not need.
            EXPECT_TRUE(changed.contains(object)) << Text(write) << " in round " << round;
        }
        // Every configured value, changed or not, must be what the model ends with.
        for (const ConfigurationValue& value : values) {
            ASSERT_EQ(device.Get(value.index, value.subIndex), value.value)
                << value.index << ":" << int(value.subIndex) << " in round " << round;
        }
        // A plan is empty exactly when nothing differs: with 0xA5 given as the flag, no flag write
        // comes on its own.
        EXPECT_EQ(writes.empty(), changed.empty()) << "round " << round;
    }
}

} // namespace
} // namespace tessarel::device

#include "signature/Crc16.h"

#include "BitwiseCrc16.h"

#include <gtest/gtest.h>
#include <random>
#include <span>
#include <string_view>
#include <vector>

namespace tessarel {
namespace {

std::vector<std::uint8_t> Ascii(std::string_view text) {
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> RandomBytes(std::mt19937& random, std::size_t length) {
    std::uniform_int_distribution<int> byteDistribution(0, 255);
    std::vector<std::uint8_t> bytes(length);
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(byteDistribution(random));
    }
    return bytes;
}

TEST(Crc16, CheckValueOfTheCatalogue) {
    EXPECT_EQ(Crc16ByteAtATime(Ascii("123456789")), 0x31C3);
    EXPECT_EQ(ComputeCrc16(Ascii("123456789")), 0x31C3);
}

TEST(Crc16, EmptyInputGivesTheInitialValue) {
    EXPECT_EQ(Crc16ByteAtATime({}), 0x0000);
    EXPECT_EQ(ComputeCrc16({}), 0x0000);
}

TEST(Crc16, TableFormAgreesWithBitwiseOnRandomData) {
    std::mt19937 random(20261216);
    std::uniform_int_distribution<std::size_t> lengthDistribution(0, 300);
    for (int round = 0; round < 2000; ++round) {
        const std::vector<std::uint8_t> bytes = RandomBytes(random, lengthDistribution(random));
        ASSERT_EQ(Crc16ByteAtATime(bytes), BitwiseCrc16(bytes)) << "length " << bytes.size();
    }
}

// Every length up to a few slices, so each remainder after the whole slices is met,
// from every start within a word, so no alignment is assumed.
TEST(Crc16, SlicedFormAgreesWithTheTableFormOnRandomData) {
    std::mt19937 random(20261217);
    for (int round = 0; round < 20; ++round) {
        const std::vector<std::uint8_t> bytes = RandomBytes(random, 140);
        for (std::size_t start = 0; start < 8; ++start) {
            for (std::size_t length = 0; start + length <= bytes.size(); ++length) {
                const std::span<const std::uint8_t> part = std::span(bytes).subspan(start, length);
                ASSERT_EQ(ComputeCrc16(part), Crc16ByteAtATime(part))
                    << "start " << start << ", length " << length;
            }
        }
    }
}

// A run's effect looked up must be the model going on over the run, whatever register
// the head left, for runs of every length a record's tail can have.
TEST(Crc16Suffix, ContinuesTheModelFromAnyRegister) {
    std::mt19937 random(20261218);
    std::uniform_int_distribution<std::size_t> lengthDistribution(0, 100);
    for (int round = 0; round < 300; ++round) {
        const std::vector<std::uint8_t> head = RandomBytes(random, lengthDistribution(random));
        const std::vector<std::uint8_t> run = RandomBytes(random, lengthDistribution(random));
        std::vector<std::uint8_t> whole = head;
        whole.insert(whole.end(), run.begin(), run.end());
        ASSERT_EQ(Crc16Suffix(run).After(Crc16ByteAtATime(head)), Crc16ByteAtATime(whole))
            << "head " << head.size() << ", run " << run.size();
    }
    EXPECT_EQ(Crc16Suffix({}).After(0xBEEF), 0xBEEF);
}

TEST(Crc16, KeepsNoStateBetweenCalls) {
    const auto bytes = Ascii("123456789");
    EXPECT_EQ(ComputeCrc16(Ascii("something else")), BitwiseCrc16(Ascii("something else")));
    EXPECT_EQ(ComputeCrc16(bytes), 0x31C3);
    EXPECT_EQ(ComputeCrc16(bytes), 0x31C3);
}

} // namespace
} // namespace tessarel

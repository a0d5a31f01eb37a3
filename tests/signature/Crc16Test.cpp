#include "signature/Crc16.h"

#include "BitwiseCrc16.h"

#include <gtest/gtest.h>
#include <random>
#include <string_view>
#include <vector>

namespace tessarel {
namespace {

std::vector<std::uint8_t> Ascii(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Crc16, CheckValueOfTheCatalogue) {
    EXPECT_EQ(ComputeCrc16(Ascii("123456789")), 0x31C3);
}

TEST(Crc16, EmptyInputGivesTheInitialValue) {
    EXPECT_EQ(ComputeCrc16({}), 0x0000);
}

TEST(Crc16, TableFormAgreesWithBitwiseOnRandomData) {
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> byteDistribution(0, 255);
    std::uniform_int_distribution<std::size_t> lengthDistribution(0, 300);
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint8_t> bytes(lengthDistribution(random));
        for (auto& byte : bytes) {
            byte = static_cast<std::uint8_t>(byteDistribution(random));
        }
        ASSERT_EQ(ComputeCrc16(bytes), BitwiseCrc16(bytes)) << "length " << bytes.size();
    }
}

TEST(Crc16, KeepsNoStateBetweenCalls) {
    const auto bytes = Ascii("123456789");
    EXPECT_EQ(ComputeCrc16(Ascii("something else")), BitwiseCrc16(Ascii("something else")));
    EXPECT_EQ(ComputeCrc16(bytes), 0x31C3);
    EXPECT_EQ(ComputeCrc16(bytes), 0x31C3);
}

} // namespace
} // namespace tessarel

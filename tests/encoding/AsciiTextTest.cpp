/*
 * Compares PutHexDigits with snprintf's upper-case hexadecimal for 100000 random values whose
 * width is drawn from 0 to 64 bits.
 */
#include "encoding/AsciiText.h"

#include <array>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string_view>

namespace tessarel {
namespace {

// Every width of value, against printf's upper-case hexadecimal.
TEST(PutHexDigits, WritesWhatPrintfWrites) {
    std::mt19937_64 random(20261217);
    std::uniform_int_distribution<int> width(0, 64);
    for (int i = 0; i < 100000; ++i) {
        const int bits = width(random);
        // Shifting right keeps the drawn number of top bits, giving a value below 2 to the power
        // bits. Width 0 is set apart because shifting a 64-bit value by 64 is undefined.
        const std::uint64_t value = bits == 0 ? 0 : random() >> (64 - bits);
        std::array<char, 24> model{};
        std::snprintf(model.data(), model.size(), "%" PRIX64, value);
        std::array<char, 16> fast{};
        const char* end = PutHexDigits(value, fast.data());
        // The length comes from the returned end, so no terminator is needed; sixteen characters
        // hold the longest output.
        ASSERT_EQ(std::string_view(fast.data(), static_cast<std::size_t>(end - fast.data())),
                  std::string_view(model.data()))
            << value;
    }
}

} // namespace
} // namespace tessarel

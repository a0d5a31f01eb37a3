/*
 * Checks PutDecimal against std::to_chars over several integer types, from edge values to random
 * ones. It also checks DecimalCount, a counter whose text is read after each step, against
 * std::to_chars of the same number.
 */
#include "encoding/DecimalText.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string_view>

namespace tessarel {
namespace {

// Both outputs are compared by the lengths their end pointers give. The unary plus promotes a
// one-byte type to int, so a failure prints a number rather than a character.
template <class Integer> void ExpectAsToChars(Integer value) {
    std::array<char, 32> model{};
    std::array<char, 32> fast{};
    const char* modelEnd = std::to_chars(model.data(), model.data() + model.size(), value).ptr;
    const char* fastEnd = PutDecimal(value, fast.data());
    ASSERT_EQ(std::string_view(fast.data(), static_cast<std::size_t>(fastEnd - fast.data())),
              std::string_view(model.data(), static_cast<std::size_t>(modelEnd - model.data())))
        << +value;
}

// Every width of number, its powers of ten and their neighbours, and the limits of each
// type written, against std::to_chars.
TEST(PutDecimal, WritesWhatToCharsWrites) {
    std::uint64_t power = 1;
    for (int digits = 1; digits <= 20; ++digits) {
        // Values around each power of ten, from 1 to 10 to the 19th; at the largest power, 2 and 9
        // times it wrap in unsigned arithmetic. Each value is also checked cast to signed and
        // negated.
        for (const std::uint64_t near : {power - 1, power, power + 1, 2 * power, 9 * power}) {
            ExpectAsToChars(near);
            ExpectAsToChars(static_cast<std::int64_t>(near));
            ExpectAsToChars(-static_cast<std::int64_t>(near));
        }
        power *= 10;
    }
    // The extremes of several widths, including the int64 minimum, which has no positive
    // counterpart.
    ExpectAsToChars(std::numeric_limits<std::uint64_t>::max());
    ExpectAsToChars(std::numeric_limits<std::int64_t>::min());
    ExpectAsToChars(std::numeric_limits<std::int64_t>::max());
    ExpectAsToChars(std::numeric_limits<std::int32_t>::min());
    ExpectAsToChars(std::numeric_limits<std::uint16_t>::max());
    ExpectAsToChars(std::numeric_limits<std::int8_t>::min());
    ExpectAsToChars(std::size_t{0});

    std::mt19937_64 random(20261217);
    std::uniform_int_distribution<int> width(0, 64);
    for (int i = 0; i < 200000; ++i) {
        const int bits = width(random);
        // Same draw as the hexadecimal test; the casts below reuse it for narrower and signed
        // types.
        const std::uint64_t value = bits == 0 ? 0 : random() >> (64 - bits);
        ExpectAsToChars(value);
        ExpectAsToChars(static_cast<std::int64_t>(value));
        ExpectAsToChars(static_cast<std::uint16_t>(value));
        ExpectAsToChars(static_cast<std::int32_t>(value));
    }
}

// A count read at every step, past each carry into a new digit, against std::to_chars.
TEST(DecimalCount, ReadsAsToCharsAtEveryStep) {
    DecimalCount count;
    // A fresh count reads 1, as the loop starts there. Up to 1,100,000 it crosses each carry into
    // a new digit, the last at 1,000,000.
    for (std::uint64_t value = 1; value <= 1'100'000; ++value, count.Next()) {
        std::array<char, 32> model{};
        const char* end = std::to_chars(model.data(), model.data() + model.size(), value).ptr;
        ASSERT_EQ(count.Text(),
                  std::string_view(model.data(), static_cast<std::size_t>(end - model.data())));
    }
}

} // namespace
} // namespace tessarel

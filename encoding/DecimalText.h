#pragma once

#include "encoding/AsciiText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace tessarel {

inline constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// How many decimal digits value has (0 has one): estimated from its bit width (1233 /
// 4096 is just above log10(2)), then mended by one look at the power of ten.
constexpr std::size_t DecimalDigitCount(std::uint64_t value) {
    if (value == 0) {
        return 1;
    }
    const auto estimate = static_cast<std::size_t>((std::bit_width(value) * 1233) >> 12);
    return estimate + (value >= kPowersOfTen[estimate] ? 1 : 0);
}

// The digits of magnitude, at least 10, ending at end: four a step, each two from the
// table, then the two or one left.
template <std::unsigned_integral Unsigned> void PutDigitsBefore(Unsigned magnitude, char* end) {
    while (magnitude >= 10000) {
        const Unsigned four = magnitude % 10000;
        magnitude /= 10000;
        end -= 4;
        std::memcpy(end, kDigitPairs<10>[four / 100].data(), 2);
        std::memcpy(end + 2, kDigitPairs<10>[four % 100].data(), 2);
    }
    if (magnitude >= 100) {
        end -= 2;
        std::memcpy(end, kDigitPairs<10>[magnitude % 100].data(), 2);
        magnitude /= 100;
    }
    if (magnitude >= 10) {
        std::memcpy(end - 2, kDigitPairs<10>[magnitude].data(), 2);
    } else {
        end[-1] = static_cast<char>('0' + magnitude);
    }
}

// The most bytes PutDecimal writes: a sign and 19 digits, or 20 digits.
inline constexpr std::size_t kMostDecimalBytes = 20;

// A number in decimal as std::to_chars writes it, at at; returns the text's end.
template <std::integral Integer> char* PutDecimal(Integer value, char* at) {
    using Unsigned = std::make_unsigned_t<Integer>;
    auto magnitude = static_cast<std::uint64_t>(static_cast<Unsigned>(value));
    if constexpr (std::is_signed_v<Integer>) {
        if (value < 0) {
            *at++ = '-';
            magnitude = static_cast<Unsigned>(Unsigned{0} - static_cast<Unsigned>(value));
        }
    }
    if (magnitude < 10) {
        *at = static_cast<char>('0' + magnitude);
        return at + 1;
    }
    char* const end = at + DecimalDigitCount(magnitude);
    // Most numbers fit 32 bits, whose division by 100 is cheaper.
    if (magnitude <= UINT32_MAX) {
        PutDigitsBefore(static_cast<std::uint32_t>(magnitude), end);
    } else {
        PutDigitsBefore(magnitude, end);
    }
    return end;
}

// A count's decimal text from 1 up, one at a time: a batch says its line number on every
// line it answers, and adding one to the last digit costs less than writing it anew.
class DecimalCount {
public:
    DecimalCount() { digits_.back() = '1'; }

    std::string_view Text() const { return {digits_.data() + first_, digits_.size() - first_}; }
    void Next() {
        char& last = digits_.back();
        if (last != '9') {
            ++last;
            return;
        }
        std::size_t at = digits_.size() - 1;
        while (digits_[at] == '9') {
            digits_[at--] = '0';
        }
        ++digits_[at];
        first_ = std::min(first_, at);
    }

private:
    // The zeros before the text are where a carry goes; a 64-bit count has at most 20 digits.
    std::array<char, kMostDecimalBytes + 1> digits_ = [] {
        std::array<char, kMostDecimalBytes + 1> zeros{};
        zeros.fill('0');
        return zeros;
    }();
    std::size_t first_ = kMostDecimalBytes;
};

} // namespace tessarel

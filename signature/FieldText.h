#pragma once

#include "encoding/AsciiText.h"

#include <cstdint>
#include <string_view>

namespace tessarel {

enum class Conversion { Signed, Unsigned };

namespace field_text {

inline constexpr std::uint64_t kSignedLimit = 2147483647;
inline constexpr std::uint64_t kUnsignedLimit = 4294967295;

template <class Char> constexpr bool IsWhiteSpace(Char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

struct Magnitude {
    std::uint64_t value = 0; // saturates just above the unsigned limit
    bool negative = false;
};

template <class Char> constexpr Magnitude ReadMagnitude(std::basic_string_view<Char> text) {
    Magnitude magnitude;
    int base = 10;
    std::size_t at = 0;
    if (text.size() >= 2 && text[0] == '0' && text[1] == 'x') {
        base = 16;
        at = 2;
    } else {
        while (at < text.size() && IsWhiteSpace(text[at])) {
            ++at;
        }
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            magnitude.negative = text[at] == '-';
            ++at;
        }
    }
    for (; at < text.size(); ++at) {
        const int digit = DigitValue(static_cast<char32_t>(text[at]));
        if (digit < 0 || digit >= base) {
            break;
        }
        if (magnitude.value <= kUnsignedLimit) {
            magnitude.value = magnitude.value * static_cast<std::uint64_t>(base) +
                              static_cast<std::uint64_t>(digit);
        }
    }
    return magnitude;
}

template <class Char>
constexpr std::int64_t Convert(std::basic_string_view<Char> text, Conversion conversion) {
    const Magnitude magnitude = ReadMagnitude(text);
    if (conversion == Conversion::Signed) {
        const std::uint64_t limit = magnitude.negative ? kSignedLimit + 1 : kSignedLimit;
        if (magnitude.value > limit) {
            return 0;
        }
        const auto value = static_cast<std::int64_t>(magnitude.value);
        return magnitude.negative ? -value : value;
    }
    if (magnitude.value > kUnsignedLimit) {
        return static_cast<std::int64_t>(kUnsignedLimit);
    }
    const std::uint64_t value = magnitude.negative
                                    ? (kUnsignedLimit + 1 - magnitude.value) & kUnsignedLimit
                                    : magnitude.value;
    return static_cast<std::int64_t>(value);
}

} // namespace field_text

// Reads a parameter field's text the way the window always has: "0x" at the very
// start selects hexadecimal, anything else is decimal; leading white space and one
// sign are allowed in decimal; reading stops at the first character that is not a
// digit. Signed: a magnitude beyond the 32-bit range reads as 0. Unsigned: beyond
// 4294967295 reads as 4294967295, and a minus sign negates modulo 2^32.
// The whole text is examined, however long; nothing is cut off.
// The result is an int32 value for Signed, a uint32 value for Unsigned.
constexpr std::int64_t ConvertFieldText(std::u16string_view text, Conversion conversion) {
    return field_text::Convert(text, conversion);
}

// The same for the parameter table's own texts, which are ASCII.
constexpr std::int64_t ConvertFieldText(std::string_view text, Conversion conversion) {
    return field_text::Convert(text, conversion);
}

} // namespace tessarel

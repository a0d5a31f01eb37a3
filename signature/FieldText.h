#pragma once

#include "encoding/AsciiText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace tessarel {

enum class Conversion { Signed, Unsigned };

namespace field_text {

inline constexpr std::uint64_t kSignedLimit = 2147483647;
inline constexpr std::uint64_t kUnsignedLimit = 4294967295;

template <class Char> constexpr bool IsWhiteSpace(Char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// DigitValue of every byte, looked up, since every pass reads every field's text.
inline constexpr std::array<std::int8_t, 256> kDigitValues = [] {
    std::array<std::int8_t, 256> values{};
    for (std::size_t byte = 0; byte < values.size(); ++byte) {
        values[byte] = static_cast<std::int8_t>(DigitValue(static_cast<char32_t>(byte)));
    }
    return values;
}();

// DigitValue of a code unit: a byte of UTF-8 at or above 0x80 is part of a character
// that is no digit, as is every UTF-16 unit beyond the table.
template <class Char> constexpr int DigitOf(Char c) {
    const auto unit = static_cast<std::make_unsigned_t<Char>>(c);
    return unit < kDigitValues.size() ? kDigitValues[unit] : -1;
}

struct Magnitude {
    std::uint64_t value = 0; // saturates just above the unsigned limit: kUnsignedLimit + 1
    bool negative = false;
};

// The digits at the start of text in Base; once past the unsigned limit the value reads
// the same however many digits follow, so the reading ends there.
template <unsigned Base, class Char>
constexpr std::uint64_t ReadDigits(std::basic_string_view<Char> text) {
    std::uint64_t value = 0;
    for (const Char c : text) {
        // Not a digit (-1) is beyond every base.
        const auto digit = static_cast<unsigned>(DigitOf(c));
        if (digit >= Base) {
            break;
        }
        value = value * Base + digit;
        if (value > kUnsignedLimit) {
            return kUnsignedLimit + 1;
        }
    }
    return value;
}

template <class Char> constexpr Magnitude ReadMagnitude(std::basic_string_view<Char> text) {
    Magnitude magnitude;
    if (text.size() >= 2 && text[0] == '0' && text[1] == 'x') {
        magnitude.value = ReadDigits<16>(text.substr(2));
        return magnitude;
    }
    std::size_t at = 0;
    while (at < text.size() && IsWhiteSpace(text[at])) {
        ++at;
    }
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        magnitude.negative = text[at] == '-';
        ++at;
    }
    magnitude.value = ReadDigits<10>(text.substr(at));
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

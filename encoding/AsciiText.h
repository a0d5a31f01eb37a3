#pragma once

// Small text shapes of the file formats: ASCII only, whatever the bytes around them
// hold, so that no locale changes what a file means.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessarel {

// The text without the blanks (space, tab) at either end; empty when it holds nothing
// else.
constexpr std::string_view TrimBlanks(std::string_view text) {
    constexpr std::string_view kBlanks = " \t";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return text.substr(text.size());
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

constexpr char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Equal when only the case of the letters A to Z differs.
constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// The value of a decimal or hexadecimal digit (either case), -1 for anything else; a
// caller reading another base refuses the values at or above it. Takes any code unit.
constexpr int DigitValue(char32_t c) {
    if (c >= U'0' && c <= U'9') {
        return static_cast<int>(c - U'0');
    }
    if (c >= U'a' && c <= U'f') {
        return static_cast<int>(c - U'a' + 10);
    }
    if (c >= U'A' && c <= U'F') {
        return static_cast<int>(c - U'A' + 10);
    }
    return -1;
}

// The upper-case hexadecimal digit of the low four bits.
constexpr char HexDigit(unsigned value) {
    return "0123456789ABCDEF"[value & 0xF];
}

// "00" to "99" and, in upper case, "00" to "FF": numbers written two digits a step.
template <unsigned Base>
inline constexpr std::array<std::array<char, 2>, Base * Base> kDigitPairs = [] {
    std::array<std::array<char, 2>, Base * Base> pairs{};
    for (unsigned value = 0; value < pairs.size(); ++value) {
        pairs[value] = {HexDigit(value / Base), HexDigit(value % Base)};
    }
    return pairs;
}();

// Upper-case hexadecimal digits, no prefix, written at at, which has room for 16;
// returns their end.
inline char* PutHexDigits(std::uint64_t value, char* at) {
    // Measured first, so that the digits go straight to their places, the last first.
    char* const end = at + (value == 0 ? 1 : (std::bit_width(value) + 3) / 4);
    for (char* digit = end; digit != at; value >>= 4) {
        *--digit = HexDigit(static_cast<unsigned>(value));
    }
    return end;
}

// Upper-case hexadecimal digits, zero-filled to at least minDigits, no prefix.
inline void AppendHexDigits(std::string& out, std::uint64_t value, int minDigits = 1) {
    char digits[16];
    const auto count = static_cast<int>(PutHexDigits(value, digits) - digits);
    for (int i = count; i < minDigits; ++i) {
        out.push_back('0');
    }
    out.append(digits, static_cast<std::size_t>(count));
}

// "0x" and upper-case hexadecimal digits, zero-filled to at least minDigits of them.
inline std::string HexText(std::uint64_t value, int minDigits = 0) {
    std::string text = "0x";
    AppendHexDigits(text, value, minDigits);
    return text;
}

} // namespace tessarel

/*
 * Converts a parameter field's UTF-16 text to an integer. A leading "0x" selects hexadecimal;
 * otherwise leading white space and one sign are read before decimal digits. ReadMagnitude
 * collects the magnitude and sign up to the first non-digit, and ConvertFieldText applies the
 * signed or unsigned range.
 */
#include "signature/FieldText.h"

namespace tessarel {
namespace {

constexpr std::uint64_t kSignedLimit = 2147483647;
constexpr std::uint64_t kUnsignedLimit = 4294967295;

bool IsWhiteSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Starting at base makes any non-digit, and 'a' to 'f' in base 10, return -1.
int DigitValue(char16_t c, int base) {
    int digit = base;
    if (c >= u'0' && c <= u'9') {
        digit = c - u'0';
    } else if (c >= u'a' && c <= u'f') {
        digit = c - u'a' + 10;
    } else if (c >= u'A' && c <= u'F') {
        digit = c - u'A' + 10;
    }
    return digit < base ? digit : -1;
}

struct Magnitude {
    std::uint64_t value = 0; // saturates just above the unsigned limit
    bool negative = false;
};

Magnitude ReadMagnitude(std::u16string_view text) {
    Magnitude magnitude;
    int base = 10;
    std::size_t at = 0;
    // Hex only with "0x" at the very start, so "-0x10" reads as 0: the sign is taken, then 'x'
    // stops the digits.
    if (text.size() >= 2 && text[0] == u'0' && text[1] == u'x') {
        base = 16;
        at = 2;
    } else {
        while (at < text.size() && IsWhiteSpace(text[at])) {
            ++at;
        }
        if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
            magnitude.negative = text[at] == u'-';
            ++at;
        }
    }
    for (; at < text.size(); ++at) {
        const int digit = DigitValue(text[at], base);
        if (digit < 0) {
            break;
        }
        // Growth stops once past the unsigned limit, so long texts cannot overflow.
        if (magnitude.value <= kUnsignedLimit) {
            magnitude.value = magnitude.value * static_cast<std::uint64_t>(base) +
                              static_cast<std::uint64_t>(digit);
        }
    }
    return magnitude;
}

} // namespace

std::int64_t ConvertFieldText(std::u16string_view text, Conversion conversion) {
    const Magnitude magnitude = ReadMagnitude(text);
    if (conversion == Conversion::Signed) {
        // Allows 2147483648 when negative.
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
    // "-1" gives 4294967295; the mask keeps "-0" at 0.
    const std::uint64_t value = magnitude.negative
                                    ? (kUnsignedLimit + 1 - magnitude.value) & kUnsignedLimit
                                    : magnitude.value;
    return static_cast<std::int64_t>(value);
}

} // namespace tessarel

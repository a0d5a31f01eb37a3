/*
 * Decodes UTF-8 and rebuilds it as UTF-16: ForEachCodePoint walks the text with DecodeOne and puts
 * U+FFFD in place of each byte that starts no well-formed sequence, and DecodeUtf8 turns each code
 * point into one or two UTF-16 units.
 */
#include "cli/Utf8.h"

namespace tessarel::cli {
namespace detail {

// Needs text not to be empty, since byte(0) is read before any size check; ForEachCodePoint calls
// it only while bytes remain.
std::size_t DecodeOne(std::string_view text, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(0);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // The leads 0xC0 and 0xC1 are left out because they could only give overlong forms, and leads
    // above 0xF4 would go past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // The minimum catches overlong forms the lead ranges let through, such as E0 80 80 for U+0000,
    // and surrogate values are refused as code points.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    codePoint = value;
    return length;
}

} // namespace detail

std::u16string DecodeUtf8(std::string_view text) {
    std::u16string result;
    result.reserve(text.size());
    ForEachCodePoint(text, [&](char32_t codePoint, std::string_view) {
        if (codePoint < 0x10000) {
            result.push_back(static_cast<char16_t>(codePoint));
        } else {
            // For example, U+1F600 less 0x10000 is 0xF600, which gives 0xD800 + 0x3D = 0xD83D and
            // 0xDC00 + 0x200 = 0xDE00.
            codePoint -= 0x10000;
            result.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
        }
    });
    return result;
}

} // namespace tessarel::cli

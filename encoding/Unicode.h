#pragma once

// The one UTF-8 and UTF-16 codec of every part: command-line texts and files arrive as
// UTF-8 or UTF-16 bytes, the window's controls and the field conversion hold UTF-16.
// Where a text is malformed, each malformed byte (UTF-8) or lone surrogate (UTF-16)
// stands for U+FFFD, which is no digit and no name of anything.

#include <cstddef>
#include <string>
#include <string_view>

namespace tessarel {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

constexpr bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
constexpr char32_t CombineSurrogates(char32_t high, char32_t low) {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// One scalar value as UTF-8 bytes or UTF-16 code units.
void AppendUtf8(std::string& out, char32_t code);
void AppendUtf16(std::u16string& out, char32_t code);

// Length of the well-formed UTF-8 sequence at the start of text and its code point;
// 0 when the first byte does not start one (overlong forms, surrogates and values above
// U+10FFFF included).
std::size_t DecodeUtf8Sequence(std::string_view text, char32_t& codePoint);

// Calls visit(codePoint, bytes) for each code point; malformed bytes come one at a time
// with the code point U+FFFD.
template <typename Visit> void ForEachCodePoint(std::string_view text, Visit&& visit) {
    while (!text.empty()) {
        char32_t codePoint = 0;
        std::size_t length = DecodeUtf8Sequence(text, codePoint);
        if (length == 0) {
            codePoint = kReplacementCharacter;
            length = 1;
        }
        visit(codePoint, text.substr(0, length));
        text.remove_prefix(length);
    }
}

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

} // namespace tessarel

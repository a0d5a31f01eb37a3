/*
 * Converts between the UTF-16 String and Latin-1 or UTF-8 bytes, with UTF-8 going through
 * tessarel's converters, and trims spaces.
 */
#include "platform/String.h"

#include "encoding/Unicode.h"

String String::FromLatin1(std::string_view text) {
    std::u16string units;
    units.reserve(text.size());
    for (const char c : text) {
        // The unsigned char cast keeps bytes 0x80 to 0xFF as U+0080 to U+00FF instead of letting
        // them sign-extend.
        units.push_back(static_cast<unsigned char>(c));
    }
    return String(std::move(units));
}

String String::FromUtf8(std::string_view text) {
    return String(tessarel::Utf8ToUtf16(text));
}

std::string String::ToUtf8() const {
    return tessarel::Utf16ToUtf8(text_);
}

String String::Trimmed() const {
    // Only U+0020 counts as a blank, so tabs stay; empty or all-space text gives an empty String.
    const std::size_t first = text_.find_first_not_of(u' ');
    if (first == std::u16string::npos) {
        return {};
    }
    const std::size_t last = text_.find_last_not_of(u' ');
    return String(text_.substr(first, last - first + 1));
}

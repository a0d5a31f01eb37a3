#pragma once

#include <string>
#include <string_view>

namespace tessarel::cli {

// Command-line texts arrive as UTF-8; the field conversion reads UTF-16 like the
// window. A byte that is not part of a well-formed sequence becomes U+FFFD, which
// is no digit, so it ends the number there as any other foreign character would.
std::u16string DecodeUtf8(std::string_view text);

// Calls visit(codePoint, bytes) for each code point; malformed bytes come one at a
// time with the code point U+FFFD.
template <typename Visit> void ForEachCodePoint(std::string_view text, Visit&& visit);

namespace detail {
// Length of the well-formed sequence at the start of text and its code point;
// 0 when the first byte does not start one.
std::size_t DecodeOne(std::string_view text, char32_t& codePoint);
} // namespace detail

template <typename Visit> void ForEachCodePoint(std::string_view text, Visit&& visit) {
    while (!text.empty()) {
        char32_t codePoint = 0;
        std::size_t length = detail::DecodeOne(text, codePoint);
        if (length == 0) {
            codePoint = U'\uFFFD';
            length = 1;
        }
        visit(codePoint, text.substr(0, length));
        text.remove_prefix(length);
    }
}

} // namespace tessarel::cli

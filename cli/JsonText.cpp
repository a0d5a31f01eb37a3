/*
 * Writes text as a quoted JSON string. A leading run of plain ASCII is copied in one append, and
 * the rest is walked code point by code point, escaping quotes, backslashes and control
 * characters.
 */
#include "cli/JsonText.h"

#include "encoding/Unicode.h"

#include <array>
#include <cstdio>

namespace tessarel::cli {

namespace {

// Printable ASCII but the quote and the backslash goes out as it stands.
bool NeedsCare(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\';
}

} // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    std::size_t plain = 0;
    // For ab"c the run is "ab"; the quote and the c after it both go through the walk below, where
    // c is copied as its bytes.
    while (plain < text.size() && !NeedsCare(text[plain])) {
        ++plain;
    }
    out.append(text.data(), plain);
    text.remove_prefix(plain);
    ForEachCodePoint(text, [&](char32_t codePoint, std::string_view bytes) {
        switch (codePoint) {
        case U'"':
            out += "\\\"";
            return;
        case U'\\':
            out += "\\\\";
            return;
        case U'\n':
            out += "\\n";
            return;
        case U'\t':
            out += "\\t";
            return;
        // U+FFFD goes out as its own UTF-8 encoding, not as the bytes it was read from.
        case U'\uFFFD':
            out += "\xEF\xBF\xBD";
            return;
        default:
            break;
        }
        if (codePoint < 0x20 || codePoint == 0x7F || (codePoint >= 0x80 && codePoint < 0xA0)) {
            std::array<char, 8> escape{};
            std::snprintf(escape.data(), escape.size(), "\\u%04X",
                          static_cast<unsigned>(codePoint));
            out += escape.data();
            return;
        }
        out += bytes;
    });
    out.push_back('"');
}

} // namespace tessarel::cli

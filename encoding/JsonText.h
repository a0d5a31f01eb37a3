#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tessarel {

// Appends text as a JSON string literal, quotes included: control characters are
// escaped and malformed UTF-8 becomes U+FFFD, so the output is always valid JSON
// and never carries raw terminal control sequences.
// With Escaped, characters that show as nothing or as a blank that is none (zero widths,
// direction marks, the byte-order mark, spaces other than the ASCII one) are escaped too,
// so a message tells "srdo1" from "srdo\u200B1".
enum class InvisibleCharacters { AsTheyAre, Escaped };

// Printable ASCII but the quote and the backslash: the bytes a JSON string holds as they
// stand, whichever way invisible characters go. Looked up, since every text passes here.
inline constexpr std::array<bool, 256> kPlainJsonBytes = [] {
    std::array<bool, 256> plain{};
    for (unsigned byte = 0x20; byte < 0x7F; ++byte) {
        plain[byte] = byte != '"' && byte != '\\';
    }
    return plain;
}();

constexpr bool IsPlainJsonByte(char c) {
    return kPlainJsonBytes[static_cast<unsigned char>(c)];
}

// The end of text's first run of plain bytes; text.size() where all are.
constexpr std::size_t PlainJsonPrefix(std::string_view text) {
    std::size_t plain = 0;
    while (plain < text.size() && IsPlainJsonByte(text[plain])) {
        ++plain;
    }
    return plain;
}

void AppendJsonString(std::string& out, std::string_view text,
                      InvisibleCharacters invisible = InvisibleCharacters::AsTheyAre);

} // namespace tessarel

#include "encoding/JsonText.h"

#include "encoding/Unicode.h"

#include <array>
#include <cstdio>

namespace tessarel {

namespace {

// Format characters, spaces other than U+0020, fillers, variation selectors and tags.
constexpr bool IsInvisible(char32_t c) {
    return c == 0x00A0 || c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x115F || c == 0x1160 ||
           c == 0x1680 || c == 0x17B4 || c == 0x17B5 || (c >= 0x180B && c <= 0x180F) ||
           (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0x3164 ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 ||
           (c >= 0xFFF0 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE0FFF);
}

void AppendEscape(std::string& out, char32_t unit) {
    // Six characters and the terminator fit, since every caller passes a value of at most 0xFFFF.
    std::array<char, 8> escape{};
    std::snprintf(escape.data(), escape.size(), "\\u%04X", static_cast<unsigned>(unit));
    out += escape.data();
}

} // namespace

void AppendJsonString(std::string& out, std::string_view text, InvisibleCharacters invisible) {
    out.push_back('"');
    // The plain bytes are all ASCII, so the rest starts at the start of a code point.
    const std::size_t plain = PlainJsonPrefix(text);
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
        // A malformed byte arrives as U+FFFD with that one byte, so the replacement's own UTF-8 is
        // written instead of bytes, and the output stays valid UTF-8.
        case U'\uFFFD':
            out += "\xEF\xBF\xBD";
            return;
        default:
            break;
        }
        if (codePoint < 0x20 || codePoint == 0x7F || (codePoint >= 0x80 && codePoint < 0xA0)) {
            AppendEscape(out, codePoint);
            return;
        }
        if (invisible == InvisibleCharacters::Escaped && IsInvisible(codePoint)) {
            // JSON escapes UTF-16 code units: one, or a surrogate pair.
            std::u16string units;
            AppendUtf16(units, codePoint);
            for (const char16_t unit : units) {
                AppendEscape(out, unit);
            }
            return;
        }
        out += bytes;
    });
    out.push_back('"');
}

} // namespace tessarel

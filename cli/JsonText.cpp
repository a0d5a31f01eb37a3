#include "cli/JsonText.h"

#include "encoding/Unicode.h"

#include <array>
#include <cstdio>

namespace tessarel::cli {

void AppendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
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

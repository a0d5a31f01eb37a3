#include "encoding/TextFile.h"

#include "encoding/Unicode.h"

#include <cstdint>

namespace tessarel {
namespace {

void AppendUnit(std::string& out, std::uint16_t unit, bool bigEndian) {
    const auto high = static_cast<char>(unit >> 8);
    const auto low = static_cast<char>(unit & 0xFF);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
}

} // namespace

std::optional<TextFile> DecodeTextFile(std::string bytes) {
    const bool little = bytes.starts_with("\xFF\xFE");
    const bool big = bytes.starts_with("\xFE\xFF");
    if (!little && !big) {
        return TextFile{TextFileEncoding::Bytes, std::move(bytes)};
    }
    if (bytes.size() % 2 != 0) {
        return std::nullopt;
    }
    TextFile decoded{
        little ? TextFileEncoding::Utf16LittleEndian : TextFileEncoding::Utf16BigEndian, {}};
    decoded.text.reserve(bytes.size() / 2);
    const auto unit = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(little ? first | second << 8 : first << 8 | second);
    };
    for (std::size_t i = 2; i < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (IsLowSurrogate(c)) {
            return std::nullopt;
        }
        if (IsHighSurrogate(c)) {
            if (i + 2 >= bytes.size() || !IsLowSurrogate(unit(i + 2))) {
                return std::nullopt;
            }
            c = CombineSurrogates(c, unit(i + 2));
            i += 2;
        }
        AppendUtf8(decoded.text, c);
    }
    return decoded;
}

std::string EncodeTextFile(std::string_view text, TextFileEncoding encoding) {
    if (encoding == TextFileEncoding::Bytes) {
        return std::string(text);
    }
    const bool bigEndian = encoding == TextFileEncoding::Utf16BigEndian;
    std::string bytes;
    bytes.reserve(2 * text.size() + 2);
    AppendUnit(bytes, 0xFEFF, bigEndian);
    for (const char16_t unit : Utf8ToUtf16(text)) {
        AppendUnit(bytes, unit, bigEndian);
    }
    return bytes;
}

} // namespace tessarel

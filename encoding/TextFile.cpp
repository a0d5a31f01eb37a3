/*
 * Turns a file's bytes into text and back. A leading UTF-16 byte-order mark, in either byte order,
 * sends the rest through Utf16Decoder into UTF-8, and any other file passes through unchanged.
 * EncodeTextFile writes the mark 0xFEFF and then each UTF-16 unit in the chosen order.
 */
#include "encoding/TextFile.h"

#include "encoding/Unicode.h"
#include "encoding/Utf16Decoder.h"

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
    TextFile decoded{
        little ? TextFileEncoding::Utf16LittleEndian : TextFileEncoding::Utf16BigEndian, {}};
    decoded.text.reserve(bytes.size() / 2);
    Utf16Decoder decoder(big);
    // Decode alone accepts a last odd byte or a trailing high surrogate, and AtCodePointEnd
    // refuses both.
    if (!decoder.Decode(std::string_view(bytes).substr(2), decoded.text) ||
        !decoder.AtCodePointEnd()) {
        return std::nullopt;
    }
    return decoded;
}

std::string EncodeTextFile(std::string_view text, TextFileEncoding encoding) {
    if (encoding == TextFileEncoding::Bytes) {
        return std::string(text);
    }
    const bool bigEndian = encoding == TextFileEncoding::Utf16BigEndian;
    std::string bytes;
    // No text has more UTF-16 units than UTF-8 bytes, so two bytes each plus the mark always fit.
    bytes.reserve(2 * text.size() + 2);
    AppendUnit(bytes, 0xFEFF, bigEndian);
    for (const char16_t unit : Utf8ToUtf16(text)) {
        AppendUnit(bytes, unit, bigEndian);
    }
    return bytes;
}

} // namespace tessarel

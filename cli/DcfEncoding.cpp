/*
 * Turns configuration file bytes into text and back. A file starting with a UTF-16 mark in either
 * byte order is decoded to UTF-8 with its encoding remembered. Any other file is passed through as
 * bytes. EncodeDcf writes the mark and the units again in the order recorded.
 */
#include "cli/DcfEncoding.h"

#include "cli/Utf8.h"
#include "ini/Utf8Encode.h"

#include <cstdint>

namespace tessarel::cli {
namespace {

void AppendUnit(std::string& out, std::uint16_t unit, bool bigEndian) {
    const auto high = static_cast<char>(unit >> 8);
    const auto low = static_cast<char>(unit & 0xFF);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
}

} // namespace

std::optional<DcfText> DecodeDcf(std::string bytes) {
    const bool little = bytes.starts_with("\xFF\xFE");
    const bool big = bytes.starts_with("\xFE\xFF");
    if (!little && !big) {
        return DcfText{DcfEncoding::Bytes, std::move(bytes)};
    }
    // UTF-16 needs whole two-byte units, so an odd length is refused.
    if (bytes.size() % 2 != 0) {
        return std::nullopt;
    }
    DcfText decoded{little ? DcfEncoding::Utf16LittleEndian : DcfEncoding::Utf16BigEndian, {}};
    decoded.text.reserve(bytes.size() / 2);
    const auto unit = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(little ? first | second << 8 : first << 8 | second);
    };
    // Starts at 2 to skip the mark itself.
    for (std::size_t i = 2; i < bytes.size(); i += 2) {
        char32_t c = unit(i);
        // A low surrogate without a high one before it is refused.
        if (c >= 0xDC00 && c <= 0xDFFF) {
            return std::nullopt;
        }
        if (c >= 0xD800 && c <= 0xDBFF) {
            // A high surrogate needs a following unit, and that unit must be a low surrogate.
            if (i + 2 >= bytes.size()) {
                return std::nullopt;
            }
            const char32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) {
                return std::nullopt;
            }
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        AppendUtf8(decoded.text, c);
    }
    return decoded;
}

std::string EncodeDcf(std::string_view text, DcfEncoding encoding) {
    if (encoding == DcfEncoding::Bytes) {
        return std::string(text);
    }
    const bool bigEndian = encoding == DcfEncoding::Utf16BigEndian;
    std::string bytes;
    // Two bytes for each byte of text, plus the mark; no UTF-8 byte yields more than one UTF-16
    // unit.
    bytes.reserve(2 * text.size() + 2);
    // The mark goes first so that DecodeDcf reads the file back in the same byte order.
    AppendUnit(bytes, 0xFEFF, bigEndian);
    for (const char16_t unit : DecodeUtf8(text)) {
        AppendUnit(bytes, unit, bigEndian);
    }
    return bytes;
}

} // namespace tessarel::cli

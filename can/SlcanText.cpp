#include "can/SlcanText.h"

namespace tessarel::can {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendHex(std::string& text, std::uint32_t value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        text += kHexDigits[(value >> shift) & 0xF];
    }
}

std::optional<std::uint32_t> ReadHex(std::string_view text) {
    std::uint32_t value = 0;
    for (const char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            return std::nullopt;
        }
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

} // namespace

std::string EncodeSlcanFrame(const CanFrame& frame) {
    std::string text;
    text += frame.remote ? (frame.extended ? 'R' : 'r') : (frame.extended ? 'T' : 't');
    AppendHex(text, frame.id, frame.extended ? 8 : 3);
    AppendHex(text, frame.length, 1);
    if (!frame.remote) {
        for (std::size_t i = 0; i < frame.length; ++i) {
            AppendHex(text, frame.data[i], 2);
        }
    }
    text += kSlcanEnd;
    return text;
}

std::optional<CanFrame> DecodeSlcanFrame(std::string_view line) {
    if (line.empty()) {
        return std::nullopt;
    }
    CanFrame frame;
    const char kind = line.front();
    frame.extended = kind == 'T' || kind == 'R';
    frame.remote = kind == 'r' || kind == 'R';
    if (kind != 't' && kind != 'T' && kind != 'r' && kind != 'R') {
        return std::nullopt;
    }
    const std::size_t idDigits = frame.extended ? 8 : 3;
    if (line.size() < 1 + idDigits + 1) {
        return std::nullopt;
    }
    const auto id = ReadHex(line.substr(1, idDigits));
    const auto length = ReadHex(line.substr(1 + idDigits, 1));
    if (!id || !length || *length > 8 ||
        *id > (frame.extended ? kHighestExtendedId : kHighestStandardId)) {
        return std::nullopt;
    }
    frame.id = *id;
    frame.length = static_cast<std::uint8_t>(*length);
    std::string_view data = line.substr(2 + idDigits);
    // Some adapters append a time stamp of four hex digits; anything else is malformed.
    const std::size_t dataDigits = frame.remote ? 0 : 2 * frame.length;
    if (data.size() != dataDigits && data.size() != dataDigits + 4) {
        return std::nullopt;
    }
    if (!ReadHex(data)) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < dataDigits / 2; ++i) {
        frame.data[i] = static_cast<std::uint8_t>(*ReadHex(data.substr(2 * i, 2)));
    }
    return frame;
}

} // namespace tessarel::can

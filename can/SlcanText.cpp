/*
 * Turns CAN frames into the adapters' ASCII lines and back. EncodeSlcanFrame writes the kind
 * letter, the identifier, the length digit and two hex digits per data byte. DecodeSlcanFrame
 * checks a received line field by field and returns nothing at the first field that does not fit.
 */
#include "can/SlcanText.h"

#include "encoding/AsciiText.h"

namespace tessarel::can {
namespace {

// Any character that is not a hex digit refuses the whole text, and an empty text reads as 0. Past
// eight digits the high bits are shifted out, so a long text serves only to test its digits.
std::optional<std::uint32_t> ReadHex(std::string_view text) {
    std::uint32_t value = 0;
    for (const char c : text) {
        const int digit = DigitValue(static_cast<unsigned char>(c));
        if (digit < 0) {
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
    AppendHexDigits(text, frame.id, frame.extended ? 8 : 3);
    AppendHexDigits(text, frame.length, 1);
    if (!frame.remote) {
        for (std::size_t i = 0; i < frame.length; ++i) {
            AppendHexDigits(text, frame.data[i], 2);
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
    // The kind letter, the identifier and the length digit come first: 5 characters for a standard
    // frame, 10 for an extended one.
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
    // With length 2, "t12320102" carries exactly 4 data digits and "t12320102ABCD" carries 8. A
    // remote frame takes 0 or 4.
    if (data.size() != dataDigits && data.size() != dataDigits + 4) {
        return std::nullopt;
    }
    // This only tests that every data and time stamp character is a hex digit; the bytes are read
    // below.
    if (!ReadHex(data)) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < dataDigits / 2; ++i) {
        frame.data[i] = static_cast<std::uint8_t>(*ReadHex(data.substr(2 * i, 2)));
    }
    return frame;
}

} // namespace tessarel::can

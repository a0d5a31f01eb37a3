#include "signature/SignatureText.h"

#include "encoding/AsciiText.h"

#include <array>

namespace tessarel {

SignatureTexts FormatSignature(std::uint16_t signature) {
    SignatureTexts texts;
    FormatSignature(signature, texts);
    return texts;
}

// Written out by hand rather than through printf: this runs on every pass and the
// two formats ("0x%4x" zero-filled in upper case, "%5d") are fixed.
void FormatSignature(std::uint16_t signature, SignatureTexts& texts) {
    std::array<char, 6> hex{'0', 'x'};
    for (std::size_t i = 0; i < 4; ++i) {
        hex[5 - i] = HexDigit(signature >> (4 * i));
    }
    std::array<char, 5> decimal{' ', ' ', ' ', ' ', ' '};
    unsigned value = signature;
    std::size_t at = decimal.size();
    do {
        decimal[--at] = HexDigit(value % 10);
        value /= 10;
    } while (value != 0);
    texts.hex.assign(hex.data(), hex.size());
    texts.decimal.assign(decimal.data(), decimal.size());
}

} // namespace tessarel

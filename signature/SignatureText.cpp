#include "signature/SignatureText.h"

#include "encoding/AsciiText.h"

namespace tessarel {

// Written out by hand rather than through printf: this runs on every pass and the
// two formats ("0x%4x" zero-filled in upper case, "%5d") are fixed.
SignatureTexts FormatSignature(std::uint16_t signature) {
    SignatureTexts texts{"0x0000", "     "};
    for (std::size_t i = 0; i < 4; ++i) {
        texts.hex[5 - i] = HexDigit(signature >> (4 * i));
    }
    unsigned value = signature;
    std::size_t at = texts.decimal.size();
    do {
        texts.decimal[--at] = HexDigit(value % 10);
        value /= 10;
    } while (value != 0);
    return texts;
}

} // namespace tessarel

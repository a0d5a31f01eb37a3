#include "signature/SignatureText.h"

#include "encoding/AsciiText.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <span>

namespace tessarel {
namespace {

constexpr std::size_t kHexLength = 6;
constexpr std::size_t kDecimalLength = 5;

// The characters into text, in place where it has their length already, as a pass's
// texts have.
void Put(std::string& text, std::span<const char> characters) {
    if (text.size() == characters.size()) [[likely]] {
        std::memcpy(text.data(), characters.data(), characters.size());
    } else {
        text.assign(characters.data(), characters.size());
    }
}

} // namespace

SignatureTexts FormatSignature(std::uint16_t signature) {
    SignatureTexts texts;
    FormatSignature(signature, texts);
    return texts;
}

// Written out by hand rather than through printf: this runs on every pass and the
// two formats ("0x%04X", "%5d") are fixed.
void FormatSignature(std::uint16_t signature, SignatureTexts& texts) {
    std::array<char, kHexLength> hex{'0', 'x'};
    std::memcpy(&hex[2], kDigitPairs<16>[signature >> 8].data(), 2);
    std::memcpy(&hex[4], kDigitPairs<16>[signature & 0xFFU].data(), 2);

    const unsigned belowTenThousand = signature % 10000U;
    std::array<char, kDecimalLength> decimal{HexDigit(signature / 10000U)};
    std::memcpy(&decimal[1], kDigitPairs<10>[belowTenThousand / 100].data(), 2);
    std::memcpy(&decimal[3], kDigitPairs<10>[belowTenThousand % 100].data(), 2);
    // The zeros before the first significant digit are blanks; the last digit stays.
    for (std::size_t i = 0; i + 1 < decimal.size() && decimal[i] == '0'; ++i) {
        decimal[i] = ' ';
    }
    Put(texts.hex, hex);
    Put(texts.decimal, decimal);
}

} // namespace tessarel

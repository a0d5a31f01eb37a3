#include "signature/SignatureText.h"

#include <array>
#include <cstdio>

namespace tessarel {

SignatureTexts FormatSignature(std::uint16_t signature) {
    std::array<char, 8> hex{};
    std::array<char, 8> decimal{};
    std::snprintf(hex.data(), hex.size(), "0x%04X", static_cast<unsigned>(signature));
    std::snprintf(decimal.data(), decimal.size(), "%5d", static_cast<int>(signature));
    return {hex.data(), decimal.data()};
}

} // namespace tessarel

#pragma once

#include <cstdint>
#include <string>

namespace tessarel {

// The texts of signature 0 until they are formatted: a pass then writes its own into
// the strings as they stand, their lengths being the formats' own.
struct SignatureTexts {
    std::string hex = "0x0000";    // "0x" and four upper-case digits: "0x0027"
    std::string decimal = "    0"; // five characters, blank-padded: "   39"
};

SignatureTexts FormatSignature(std::uint16_t signature);
// The same into texts, whose strings keep their room.
void FormatSignature(std::uint16_t signature, SignatureTexts& texts);

} // namespace tessarel

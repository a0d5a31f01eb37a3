#pragma once

#include <cstdint>
#include <string>

namespace tessarel {

struct SignatureTexts {
    std::string hex;     // "0x" and four upper-case digits: "0x0027"
    std::string decimal; // five characters, blank-padded: "   39"
};

SignatureTexts FormatSignature(std::uint16_t signature);
// The same into texts, whose strings keep their room.
void FormatSignature(std::uint16_t signature, SignatureTexts& texts);

} // namespace tessarel

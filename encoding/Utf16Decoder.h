#pragma once

#include <string>
#include <string_view>

namespace tessarel {

// UTF-16 bytes to UTF-8 as they arrive, for input that comes in pieces (a pipe): a code
// unit or a surrogate pair cut between two pieces is finished by the next one.
class Utf16Decoder {
public:
    explicit Utf16Decoder(bool bigEndian) : bigEndian_(bigEndian) {}

    // Appends the UTF-8 of each code point that bytes complete. False at a lone
    // surrogate, after what came before it.
    bool Decode(std::string_view bytes, std::string& out);
    // Whether the bytes so far end with a whole code point.
    bool AtCodePointEnd() const { return !oddByte_ && high_ == 0; }

private:
    bool bigEndian_;
    bool oddByte_ = false;   // one byte of a unit held back
    unsigned char held_ = 0; // that byte
    char32_t high_ = 0;      // a high surrogate waiting for its low one, 0 for none
};

} // namespace tessarel

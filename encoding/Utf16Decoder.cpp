/*
 * Decodes UTF-16 bytes to UTF-8 one piece at a time. Members hold the byte of an unfinished unit
 * and a high surrogate still waiting for its low one, so a unit or pair cut between calls is
 * joined on the next call.
 */
#include "encoding/Utf16Decoder.h"

#include "encoding/Unicode.h"

namespace tessarel {

bool Utf16Decoder::Decode(std::string_view bytes, std::string& out) {
    for (const char byte : bytes) {
        if (!oddByte_) {
            held_ = static_cast<unsigned char>(byte);
            oddByte_ = true;
            continue;
        }
        oddByte_ = false;
        const auto second = static_cast<unsigned char>(byte);
        const char32_t unit =
            bigEndian_ ? char32_t{held_} << 8 | second : char32_t{second} << 8 | held_;
        if (high_ != 0) {
            if (!IsLowSurrogate(unit)) {
                return false;
            }
            AppendUtf8(out, CombineSurrogates(high_, unit));
            high_ = 0;
        } else if (IsHighSurrogate(unit)) {
            // Nothing is written for the high surrogate until its low one arrives, which may be in
            // a later call.
            high_ = unit;
        } else if (IsLowSurrogate(unit)) {
            return false;
        } else {
            AppendUtf8(out, unit);
        }
    }
    return true;
}

} // namespace tessarel

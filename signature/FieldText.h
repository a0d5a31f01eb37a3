#pragma once

#include <cstdint>
#include <string_view>

namespace tessarel {

enum class Conversion { Signed, Unsigned };

// Reads a parameter field's text the way the window always has: "0x" at the very
// start selects hexadecimal, anything else is decimal; leading white space and one
// sign are allowed in decimal; reading stops at the first character that is not a
// digit. Signed: a magnitude beyond the 32-bit range reads as 0. Unsigned: beyond
// 4294967295 reads as 4294967295, and a minus sign negates modulo 2^32.
// The whole text is examined, however long; nothing is cut off.
// The result is an int32 value for Signed, a uint32 value for Unsigned.
std::int64_t ConvertFieldText(std::u16string_view text, Conversion conversion);

} // namespace tessarel

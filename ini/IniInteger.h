#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessarel {

// A settings value as an integer: an optional '+' or '-' and one or more decimal
// digits, nothing else, within the signed 32-bit range. Blanks around the value are
// removed before (see IniText.h). Hexadecimal ("0x64") is refused on purpose: the
// program writes decimal only, so such a value comes from a hand edit, and a default
// is a safer reading than a guess at what it meant.
std::optional<std::int32_t> ParseIniInteger(std::string_view text);

} // namespace tessarel

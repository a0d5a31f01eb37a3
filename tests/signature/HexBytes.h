/*
 * Parses whitespace-separated hexadecimal tokens into bytes, keeping each token's low byte and
 * stopping at the first token that does not parse.
 */
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel {

// "01 19 00" -> {0x01, 0x19, 0x00}
inline std::vector<std::uint8_t> HexBytes(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::uint8_t> bytes;
    unsigned byte = 0;
    while (in >> std::hex >> byte) {
        bytes.push_back(static_cast<std::uint8_t>(byte));
    }
    return bytes;
}

} // namespace tessarel

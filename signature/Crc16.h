#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tessarel {

// CRC-16/XMODEM: polynomial 0x1021, MSB first, initial value 0, no final XOR.
inline constexpr std::uint16_t kCrc16Polynomial = 0x1021;

constexpr std::array<std::uint16_t, 256> MakeCrc16Table() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned byte = 0; byte < table.size(); ++byte) {
        unsigned crc = byte << 8;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x8000U) ? (crc << 1) ^ kCrc16Polynomial : crc << 1;
        }
        table[byte] = static_cast<std::uint16_t>(crc);
    }
    return table;
}

inline constexpr std::array<std::uint16_t, 256> kCrc16Table = MakeCrc16Table();

constexpr std::uint16_t ComputeCrc16(std::span<const std::uint8_t> bytes) {
    std::uint16_t crc = 0x0000;
    for (const std::uint8_t byte : bytes) {
        const auto index = static_cast<std::uint8_t>((crc >> 8) ^ byte);
        crc = static_cast<std::uint16_t>(kCrc16Table[index] ^ (crc << 8));
    }
    return crc;
}

namespace crc16_check {
constexpr std::array<std::uint8_t, 9> kDigits{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
} // namespace crc16_check

// The catalogued check value of the model.
static_assert(ComputeCrc16(crc16_check::kDigits) == 0x31C3);

} // namespace tessarel

#pragma once

#include <cstdint>
#include <span>

namespace tessarel {

// A second opinion on the table-driven CRC: the polynomial shifted through bit by bit.
inline std::uint16_t BitwiseCrc16(std::span<const std::uint8_t> bytes) {
    unsigned crc = 0;
    for (const std::uint8_t byte : bytes) {
        crc ^= static_cast<unsigned>(byte) << 8;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x8000U) ? ((crc << 1) ^ 0x1021U) & 0xFFFFU : (crc << 1) & 0xFFFFU;
        }
    }
    return static_cast<std::uint16_t>(crc);
}

} // namespace tessarel

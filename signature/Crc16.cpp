/*
 * Computes the 16-bit CRC of a byte span from a zero register, one table lookup per byte.
 */
#include "signature/Crc16.h"

namespace tessarel {

static_assert(kCrc16Table[1] == 0x1021 && kCrc16Table[255] == 0x1EF0);

std::uint16_t ComputeCrc16(std::span<const std::uint8_t> bytes) {
    std::uint16_t crc = 0x0000;
    for (const std::uint8_t byte : bytes) {
        // The register's high byte meets each incoming byte to pick the table entry.
        const auto index = static_cast<std::uint8_t>((crc >> 8) ^ byte);
        crc = static_cast<std::uint16_t>(kCrc16Table[index] ^ (crc << 8));
    }
    return crc;
}

} // namespace tessarel

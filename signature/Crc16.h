#pragma once

#include <array>
#include <cstddef>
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

// The model: one table step per byte. Every faster form must give its results.
constexpr std::uint16_t Crc16ByteAtATime(std::span<const std::uint8_t> bytes) {
    std::uint16_t crc = 0x0000;
    for (const std::uint8_t byte : bytes) {
        const auto index = static_cast<std::uint8_t>((crc >> 8) ^ byte);
        crc = static_cast<std::uint16_t>(kCrc16Table[index] ^ (crc << 8));
    }
    return crc;
}

namespace crc16_slicing {

// The bytes one step of ComputeCrc16 takes.
inline constexpr std::size_t kSliceBytes = 8;

// tables[k][b]: the register after the byte b and then k zero bytes, from a zero
// register. tables[0] is the model's table.
constexpr std::array<std::array<std::uint16_t, 256>, kSliceBytes> MakeTables() {
    std::array<std::array<std::uint16_t, 256>, kSliceBytes> tables{};
    tables[0] = kCrc16Table;
    for (std::size_t k = 1; k < kSliceBytes; ++k) {
        for (std::size_t byte = 0; byte < 256; ++byte) {
            const unsigned previous = tables[k - 1][byte];
            tables[k][byte] =
                static_cast<std::uint16_t>(kCrc16Table[previous >> 8] ^ (previous << 8));
        }
    }
    return tables;
}

inline constexpr auto kTables = MakeTables();

// The register after the Count bytes of slice, 2 <= Count <= kSliceBytes. The CRC is
// linear, so each byte adds its own share, looked up by how many bytes follow it; the
// register, 16 bits wide, meets the first two.
template <std::size_t Count>
constexpr std::uint16_t Step(std::uint16_t crc, std::span<const std::uint8_t, Count> slice) {
    static_assert(Count >= 2 && Count <= kSliceBytes);
    unsigned result =
        kTables[Count - 1][slice[0] ^ (crc >> 8)] ^ kTables[Count - 2][slice[1] ^ (crc & 0xFFU)];
    for (std::size_t i = 2; i < Count; ++i) {
        result ^= kTables[Count - 1 - i][slice[i]];
    }
    return static_cast<std::uint16_t>(result);
}

// The register after the fewer than kSliceBytes bytes left at the end, in one step.
template <std::size_t Count = kSliceBytes - 1>
constexpr std::uint16_t StepOverTail(std::uint16_t crc, std::span<const std::uint8_t> tail) {
    if constexpr (Count < 2) {
        return tail.empty()
                   ? crc
                   : static_cast<std::uint16_t>(kCrc16Table[(crc >> 8) ^ tail[0]] ^ (crc << 8));
    } else {
        return tail.size() == Count ? Step(crc, tail.first<Count>())
                                    : StepOverTail<Count - 1>(crc, tail);
    }
}

} // namespace crc16_slicing

// The same results as Crc16ByteAtATime, several bytes per step.
constexpr std::uint16_t ComputeCrc16(std::span<const std::uint8_t> bytes) {
    using crc16_slicing::kSliceBytes;
    std::uint16_t crc = 0x0000;
    while (bytes.size() >= kSliceBytes) {
        crc = crc16_slicing::Step(crc, bytes.first<kSliceBytes>());
        bytes = bytes.subspan(kSliceBytes);
    }
    return crc16_slicing::StepOverTail(crc, bytes);
}

// What a fixed run of bytes does to whatever register meets it, so that a record whose
// tail never changes is signed over its head alone. The CRC is linear: the register
// after the run is the run's own CRC (from a zero register) plus what the register
// becomes over as many zero bytes, looked up for each of its two bytes.
class Crc16Suffix {
public:
    constexpr explicit Crc16Suffix(std::span<const std::uint8_t> bytes)
        : fromZero_(Crc16ByteAtATime(bytes)) {
        for (unsigned byte = 0; byte < 256; ++byte) {
            high_[byte] = OverZeros(static_cast<std::uint16_t>(byte << 8), bytes.size());
            low_[byte] = OverZeros(static_cast<std::uint16_t>(byte), bytes.size());
        }
    }

    // The register after crc met the run: Crc16ByteAtATime(head then run) is
    // After(Crc16ByteAtATime(head)).
    constexpr std::uint16_t After(std::uint16_t crc) const {
        return static_cast<std::uint16_t>(fromZero_ ^ high_[crc >> 8] ^ low_[crc & 0xFFU]);
    }

private:
    static constexpr std::uint16_t OverZeros(std::uint16_t crc, std::size_t count) {
        for (; count > 0; --count) {
            crc = static_cast<std::uint16_t>(kCrc16Table[crc >> 8] ^ (crc << 8));
        }
        return crc;
    }

    std::uint16_t fromZero_;
    std::array<std::uint16_t, 256> high_{};
    std::array<std::uint16_t, 256> low_{};
};

namespace crc16_check {
constexpr std::array<std::uint8_t, 9> kDigits{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
} // namespace crc16_check

// The catalogued check value of the model, and the table's catalogued entries.
static_assert(Crc16ByteAtATime(crc16_check::kDigits) == 0x31C3);
static_assert(ComputeCrc16(crc16_check::kDigits) == 0x31C3);
static_assert(kCrc16Table[1] == 0x1021 && kCrc16Table[255] == 0x1EF0);

} // namespace tessarel

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Every byte of a batch passes through the line reader and the word splitter, and most
// of them are plain: eight are tested at once, as one 64-bit word, for the few that
// matter.
namespace tessarel::cli::bytescan {

static_assert(std::endian::native == std::endian::little, "a word's first byte is its lowest");

inline constexpr std::uint64_t kEachByte = 0x0101010101010101;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080;

inline std::uint64_t Load8(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The count (1 to 7) bytes from at, zeros above them, read without going past them: two
// loads that overlap, since the bytes they share are the same.
inline std::uint64_t LoadFewer(const char* at, std::size_t count) {
    if (count >= 4) {
        std::uint32_t low;
        std::uint32_t high;
        std::memcpy(&low, at, 4);
        std::memcpy(&high, at + count - 4, 4);
        return low | std::uint64_t{high} << 8 * (count - 4);
    }
    if (count >= 2) {
        std::uint16_t low;
        std::uint16_t high;
        std::memcpy(&low, at, 2);
        std::memcpy(&high, at + count - 2, 2);
        return low | std::uint64_t{high} << 8 * (count - 2);
    }
    return static_cast<unsigned char>(*at);
}

// The high bit of each byte of word below limit (at most 0x80) set, the others clear. No
// carry crosses from one byte to the next.
constexpr std::uint64_t MarkBelow(std::uint64_t word, std::uint8_t limit) {
    return ~(((word & ~kHighBits) + kEachByte * (0x80 - limit)) | word) & kHighBits;
}

// The high bit of each byte of word equal to byte set, the others clear.
constexpr std::uint64_t MarkEqual(std::uint64_t word, std::uint8_t byte) {
    return MarkBelow(word ^ (kEachByte * byte), 1);
}

// The high bit of the lowest byte of word below limit (at most 0x80) set, and none
// beneath it; the borrow may set that of a byte above it as well.
constexpr std::uint64_t MarkBelowFrom(std::uint64_t word, std::uint8_t limit) {
    return (word - kEachByte * limit) & ~word & kHighBits;
}

// The place of the lowest byte marked; marks not 0.
constexpr std::size_t FirstMarked(std::uint64_t marks) {
    return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
}

// Whether the count bytes at a and at b are the same: a word at a time, the last one
// overlapping the one before.
inline bool SameBytes(const char* a, const char* b, std::size_t count) {
    if (count < 8) {
        return count == 0 || LoadFewer(a, count) == LoadFewer(b, count);
    }
    for (std::size_t at = 0; at + 8 < count; at += 8) {
        if (Load8(a + at) != Load8(b + at)) {
            return false;
        }
    }
    return Load8(a + count - 8) == Load8(b + count - 8);
}

} // namespace tessarel::cli::bytescan

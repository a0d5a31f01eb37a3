#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Every byte of a batch passes through the line reader and the word splitter, and most
// of them are plain: sixteen are tested at once for the few that matter, by the
// processor's vector compare where it has one, else as two 64-bit words or by memchr.
namespace tessarel::bytescan {

static_assert(std::endian::native == std::endian::little, "a word's first byte is its lowest");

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

// Bit i marks byte i of the 16 at at that is below limit (at most 0x80) or equal to byte;
// a byte of 0x80 or more may be marked as well.
inline std::uint32_t MarkBelowOrEqual16(const char* at, char limit, char byte) {
#if defined(__SSE2__)
    // The compare is signed, so it marks the bytes from 0x80 on too.
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i marks = _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(limit)),
                                       _mm_cmpeq_epi8(bytes, _mm_set1_epi8(byte)));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(marks));
#else
    constexpr std::uint64_t kEachByte = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    // The high bit of each byte below its limit: its low seven bits plus what takes them
    // to the high bit when they reach the limit, so that no carry crosses to the next.
    const auto below = [](std::uint64_t word, unsigned limitOfEach) {
        return ~(((word & ~kHighBits) + kEachByte * (0x80 - limitOfEach)) | word) & kHighBits;
    };
    // The high bits as eight bits: the multiplier moves each to its place in the top byte,
    // and no two of the products it sums overlap.
    const auto gather = [](std::uint64_t high) { return ((high >> 7) * 0x0102040810204080) >> 56; };
    const auto eight = [&](const char* from) {
        const std::uint64_t word = Load8(from);
        const std::uint64_t equal = word ^ (kEachByte * static_cast<unsigned char>(byte));
        return static_cast<std::uint32_t>(
            gather(below(word, static_cast<unsigned char>(limit)) | below(equal, 1)));
    };
    return eight(at) | eight(at + 8) << 8;
#endif
}

// The first byte equal to byte in [at, end), or end; up to 15 bytes behind end may be
// read. Sixteen at a time where the processor compares as many at once, since a call of
// memchr for a line of a few dozen bytes costs more to start than to search.
inline const char* FindByte(const char* at, const char* const end, char byte) {
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(byte);
    for (; at < end; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        auto marks = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
        if (end - at < 16) {
            marks &= (std::uint32_t{1} << (end - at)) - 1;
        }
        if (marks != 0) {
            return at + std::countr_zero(marks);
        }
    }
    return end;
#else
    const void* found = std::memchr(at, byte, static_cast<std::size_t>(end - at));
    return found != nullptr ? static_cast<const char*>(found) : end;
#endif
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

} // namespace tessarel::bytescan

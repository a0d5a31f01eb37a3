/*
 * Keeps the four 64-bit lanes of keyed SipHash, seeded from the two key halves. Bytes gather
 * lowest first into a word that is compressed with two rounds once full, and Finish compresses a
 * last word that carries the length, then runs four rounds.
 */
#include "dcf/SipHash.h"

#include <bit>

namespace tessarel::dcf {

SipHash::SipHash(std::uint64_t key0, std::uint64_t key1)
    : v0_(key0 ^ 0x736F6D6570736575u), v1_(key1 ^ 0x646F72616E646F6Du),
      v2_(key0 ^ 0x6C7967656E657261u), v3_(key1 ^ 0x7465646279746573u) {}

void SipHash::Round() {
    v0_ += v1_;
    v1_ = std::rotl(v1_, 13) ^ v0_;
    v0_ = std::rotl(v0_, 32);
    v2_ += v3_;
    v3_ = std::rotl(v3_, 16) ^ v2_;
    v0_ += v3_;
    v3_ = std::rotl(v3_, 21) ^ v0_;
    v2_ += v1_;
    v1_ = std::rotl(v1_, 17) ^ v2_;
    v2_ = std::rotl(v2_, 32);
}

void SipHash::Compress(std::uint64_t word) {
    v3_ ^= word;
    Round();
    Round();
    v0_ ^= word;
}

void SipHash::Add(unsigned char byte) {
    word_ |= std::uint64_t{byte} << (8 * (bytes_ % 8));
    if (++bytes_ % 8 == 0) {
        Compress(word_);
        word_ = 0;
    }
}

void SipHash::AddWord(std::uint64_t word) {
    Compress(word);
    bytes_ += 8;
}

std::uint64_t SipHash::Finish() {
    // The last word holds the leftover bytes, with the lowest byte of the total count in its top
    // byte: after 11 bytes, three bytes remain and 0x0B sits on top.
    Compress(word_ | bytes_ << 56);
    v2_ ^= 0xFF;
    for (int round = 0; round < 4; ++round) {
        Round();
    }
    return v0_ ^ v1_ ^ v2_ ^ v3_;
}

} // namespace tessarel::dcf

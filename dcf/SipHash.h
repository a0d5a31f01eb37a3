#pragma once

#include <cstdint>

namespace tessarel::dcf {

// SipHash-2-4: a hash keyed with 128 secret bits, so that one who does not know the key
// cannot make many inputs share a value. Fed one byte at a time, or eight at once.
class SipHash {
public:
    SipHash(std::uint64_t key0, std::uint64_t key1);

    void Add(unsigned char byte);
    // Eight bytes, the lowest first, where a multiple of eight was added before.
    void AddWord(std::uint64_t word);
    // The value of the bytes added; no byte may be added after it.
    std::uint64_t Finish();

private:
    void Round();
    void Compress(std::uint64_t word);

    std::uint64_t v0_, v1_, v2_, v3_;
    std::uint64_t word_ = 0; // the bytes of the word being filled
    std::uint64_t bytes_ = 0;
};

} // namespace tessarel::dcf

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tessarel::cli {

// Writers of text through a pointer into room made at once for at most a known number
// of bytes, so that a piece costs no check of capacity and a piece of a size known when
// compiled costs a few moves. Each returns where it stopped; the pointer stays a local,
// since a member written through char* would be read again after every byte.

namespace string_tail {

// The first and the last sizeof(Word) bytes of size, Word <= size <= 2 * Word.
template <class Word> void MoveTwo(char* at, const char* from, std::size_t size) {
    Word first;
    Word last;
    std::memcpy(&first, from, sizeof first);
    std::memcpy(&last, from + size - sizeof last, sizeof last);
    std::memcpy(at, &first, sizeof first);
    std::memcpy(at + size - sizeof last, &last, sizeof last);
}

} // namespace string_tail

inline char* PutText(char* at, char c) {
    *at = c;
    return at + 1;
}

// A short piece in two moves that overlap where it is shorter than both, so that no
// call of memcpy is made for a name or a number's text.
inline char* PutText(char* at, std::string_view piece) {
    const char* from = piece.data();
    const std::size_t size = piece.size();
    if (size >= 8 && size <= 16) {
        string_tail::MoveTwo<std::uint64_t>(at, from, size);
    } else if (size >= 4 && size < 8) {
        string_tail::MoveTwo<std::uint32_t>(at, from, size);
    } else if (size >= 2 && size < 4) {
        string_tail::MoveTwo<std::uint16_t>(at, from, size);
    } else if (size == 1) {
        *at = *from;
    } else if (size > 16) {
        std::memcpy(at, from, size);
    }
    return at + size;
}

// Room at the end of a string for the writers above; the string ends behind the last
// piece when the tail goes.
class StringTail {
public:
    StringTail(std::string& out, std::size_t most) : out_(out) {
        const std::size_t used = out.size();
        out.resize(used + most);
        at_ = out.data() + used;
    }
    ~StringTail() { out_.resize(static_cast<std::size_t>(at_ - out_.data())); }
    StringTail(const StringTail&) = delete;
    StringTail& operator=(const StringTail&) = delete;

    // The room for the writers, which return where they stopped.
    char* At() { return at_; }
    void MovedTo(char* at) { at_ = at; }

private:
    std::string& out_;
    char* at_;
};

} // namespace tessarel::cli

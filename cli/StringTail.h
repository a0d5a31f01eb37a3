#pragma once

#include <array>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace tessarel::cli {

// Writes at the end of a string through a pointer, into room made at once for at most
// a known number of bytes, so that a piece costs no check of capacity and a piece of a
// size known when compiled costs a few moves. The string ends behind the last piece
// when the tail goes.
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

    void Put(char c) { *at_++ = c; }
    // A short piece in two moves that overlap where it is shorter than both, so that no
    // call of memcpy is made for a name or a number's text.
    void Put(std::string_view piece) {
        const char* from = piece.data();
        const std::size_t size = piece.size();
        if (size >= 8 && size <= 16) {
            MoveTwo<std::uint64_t>(from, size);
        } else if (size >= 4 && size < 8) {
            MoveTwo<std::uint32_t>(from, size);
        } else if (size >= 2 && size < 4) {
            MoveTwo<std::uint16_t>(from, size);
        } else if (size == 1) {
            *at_ = *from;
        } else if (size > 16) {
            std::memcpy(at_, from, size);
        }
        at_ += size;
    }
    // At most kMostNumberBytes.
    template <std::integral Integer> void PutNumber(Integer value) {
        // Many numbers are one digit; to_chars first measures them.
        if (static_cast<std::make_unsigned_t<Integer>>(value) < 10) {
            *at_++ = static_cast<char>('0' + value);
            return;
        }
        at_ = std::to_chars(at_, at_ + kMostNumberBytes, value).ptr;
    }
    // The room for a writer of its own, which returns where it stopped.
    char* At() { return at_; }
    void MovedTo(char* at) { at_ = at; }

    static constexpr std::size_t kMostNumberBytes = 20;

private:
    // The first and the last sizeof(Word) bytes of size, Word <= size <= 2 * Word.
    template <class Word> void MoveTwo(const char* from, std::size_t size) {
        Word first;
        Word last;
        std::memcpy(&first, from, sizeof first);
        std::memcpy(&last, from + size - sizeof last, sizeof last);
        std::memcpy(at_, &first, sizeof first);
        std::memcpy(at_ + size - sizeof last, &last, sizeof last);
    }

    std::string& out_;
    char* at_;
};

} // namespace tessarel::cli

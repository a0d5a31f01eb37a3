#pragma once

#include "cli/DecimalText.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tessarel::cli {

// Writes through a pointer into room made at once for at most a known number of bytes,
// so that a piece costs no check of capacity and a piece of a size known when compiled
// costs a few moves.
class TextCursor {
public:
    explicit TextCursor(char* at) : at_(at) {}
    TextCursor(const TextCursor&) = delete;
    TextCursor& operator=(const TextCursor&) = delete;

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
    template <std::integral Integer> void PutNumber(Integer value) { at_ = PutDecimal(value, at_); }
    // The room for a writer of its own, which returns where it stopped.
    char* At() { return at_; }
    void MovedTo(char* at) { at_ = at; }

    static constexpr std::size_t kMostNumberBytes = kMostDecimalBytes;

protected:
    char* at_;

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
};

// A TextCursor at the end of a string, into room made there; the string ends behind the
// last piece when the tail goes.
class StringTail : public TextCursor {
public:
    StringTail(std::string& out, std::size_t most) : TextCursor(Grown(out, most)), out_(out) {}
    ~StringTail() { out_.resize(static_cast<std::size_t>(at_ - out_.data())); }

private:
    static char* Grown(std::string& out, std::size_t most) {
        const std::size_t used = out.size();
        out.resize(used + most);
        return out.data() + used;
    }

    std::string& out_;
};

} // namespace tessarel::cli

#pragma once

#include <array>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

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
    void Put(std::string_view piece) {
        std::memcpy(at_, piece.data(), piece.size());
        at_ += piece.size();
    }
    // At most kMostNumberBytes.
    template <std::integral Integer> void PutNumber(Integer value) {
        at_ = std::to_chars(at_, at_ + kMostNumberBytes, value).ptr;
    }
    // The room for a writer of its own, which returns where it stopped.
    char* At() { return at_; }
    void MovedTo(char* at) { at_ = at; }

    static constexpr std::size_t kMostNumberBytes = 20;

private:
    std::string& out_;
    char* at_;
};

} // namespace tessarel::cli

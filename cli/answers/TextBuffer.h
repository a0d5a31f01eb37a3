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

namespace text_buffer {

// The first and the last sizeof(Word) bytes of size, Word <= size <= 2 * Word.
template <class Word> void MoveTwo(char* at, const char* from, std::size_t size) {
    Word first;
    Word last;
    std::memcpy(&first, from, sizeof first);
    std::memcpy(&last, from + size - sizeof last, sizeof last);
    std::memcpy(at, &first, sizeof first);
    std::memcpy(at + size - sizeof last, &last, sizeof last);
}

} // namespace text_buffer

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
        text_buffer::MoveTwo<std::uint64_t>(at, from, size);
    } else if (size >= 4 && size < 8) {
        text_buffer::MoveTwo<std::uint32_t>(at, from, size);
    } else if (size >= 2 && size < 4) {
        text_buffer::MoveTwo<std::uint16_t>(at, from, size);
    } else if (size == 1) {
        *at = *from;
    } else if (size > 16) {
        std::memcpy(at, from, size);
    }
    return at + size;
}

// A text at the front of a string that may run ahead of it: room made behind the text
// stays made, so that writing through room costs no fill each time. The string is cut
// to the text wherever it is asked for as one.
class TextBuffer {
public:
    // The text as a string, to append to.
    std::string& String() {
        if (end_ != kWhole) {
            text_.resize(end_);
            end_ = kWhole;
        }
        return text_;
    }
    const char* Data() const { return text_.data(); }
    std::size_t Size() const { return end_ == kWhole ? text_.size() : end_; }

    // Room for at most most bytes behind the text, written through the pointer returned;
    // Ended says where the text now ends.
    char* Room(std::size_t most) {
        if (end_ == kWhole) {
            end_ = text_.size();
        }
        if (text_.size() - end_ < most) {
            text_.resize(end_ + most + kSpare);
        }
        return text_.data() + end_;
    }
    void Ended(const char* end) { end_ = static_cast<std::size_t>(end - text_.data()); }
    void Append(char c) {
        char* at = Room(1);
        *at = c;
        Ended(at + 1);
    }

    void Clear() {
        if (end_ == kWhole) {
            text_.clear();
        } else {
            end_ = 0;
        }
    }

private:
    static constexpr std::size_t kWhole = std::string::npos;
    // Made with every room that has to grow, so that it seldom does.
    static constexpr std::size_t kSpare = std::size_t{1} << 16;

    std::string text_;
    std::size_t end_ = kWhole; // where the text ends while the string runs ahead of it
};

// The same room at the end of a plain string: write(at) puts at most most bytes at at
// and returns where it stopped, behind which the string then ends.
template <class Write>
void AppendThroughRoom(std::string& out, std::size_t most, const Write& write) {
    const std::size_t used = out.size();
    out.resize(used + most);
    const char* end = write(out.data() + used);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

} // namespace tessarel::cli

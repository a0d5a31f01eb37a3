#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessarel::cli {

// A text at the front of a string that may run ahead of it: room made behind the text
// stays made, so that writing through room costs no fill each time. The string is cut
// to the text wherever it is asked for as one.
class RoomyText {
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

} // namespace tessarel::cli

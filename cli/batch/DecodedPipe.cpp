#include "cli/batch/DecodedPipe.h"

#include "encoding/Utf16Decoder.h"
#include "files/Descriptor.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tessarel::cli {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kLittleEndianMark = "\xFF\xFE";
constexpr std::string_view kBigEndianMark = "\xFE\xFF";

// Whether bytes still wait for the rest of a mark they begin.
bool BeginsAMark(std::string_view bytes) {
    constexpr std::array kMarks{kUtf8Mark, kLittleEndianMark, kBigEndianMark};
    return std::any_of(kMarks.begin(), kMarks.end(), [bytes](std::string_view mark) {
        return bytes.size() < mark.size() && mark.starts_with(bytes);
    });
}

class PipeBytes : public ByteSource {
public:
    PipeBytes(int descriptor, std::string held, std::optional<Utf16Decoder> utf16)
        : descriptor_(descriptor), held_(std::move(held)), utf16_(utf16) {}

    long Read(char* into, std::size_t bytes) override {
        while (next_ == held_.size()) {
            if (!utf16_) {
                return ReadFromDescriptor(descriptor_, into, bytes);
            }
            if (const long got = Decode(); got <= 0) {
                return got;
            }
        }
        const std::size_t count = std::min(bytes, held_.size() - next_);
        std::memcpy(into, held_.data() + next_, count);
        next_ += count;
        return static_cast<long>(count);
    }

private:
    // The next piece of the pipe into held_: its byte count, 0 at the end, -1 with errno.
    long Decode() {
        if (malformed_) {
            errno = EILSEQ;
            return -1;
        }
        const long got = ReadFromDescriptor(descriptor_, raw_.data(), raw_.size());
        if (got == 0 && !utf16_->AtCodePointEnd()) {
            errno = EILSEQ;
            return -1;
        }
        if (got > 0) {
            held_.clear();
            next_ = 0;
            malformed_ = !utf16_->Decode(
                std::string_view(raw_.data(), static_cast<std::size_t>(got)), held_);
        }
        return got;
    }

    int descriptor_;
    std::string held_; // bytes for the reader that it has not taken yet, from next_ on
    std::size_t next_ = 0;
    std::optional<Utf16Decoder> utf16_;
    bool malformed_ = false; // the last piece ended in a lone surrogate
    std::array<char, std::size_t{1} << 14> raw_{};
};

} // namespace

std::unique_ptr<ByteSource> DecodedPipe(int descriptor) {
    std::string start;
    while (BeginsAMark(start)) {
        std::array<char, kUtf8Mark.size()> bytes{};
        const long got =
            ReadFromDescriptor(descriptor, bytes.data(), kUtf8Mark.size() - start.size());
        if (got > 0) {
            start.append(bytes.data(), static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break; // the reader meets the end or the failure when it reads on
        }
    }
    const bool little = start.starts_with(kLittleEndianMark);
    if (little || start.starts_with(kBigEndianMark)) {
        Utf16Decoder decoder(!little);
        std::string none;
        decoder.Decode(std::string_view(start).substr(kLittleEndianMark.size()),
                       none); // half a unit at most
        return std::make_unique<PipeBytes>(descriptor, std::string(), decoder);
    }
    if (start == kUtf8Mark) {
        start.clear();
    }
    return std::make_unique<PipeBytes>(descriptor, std::move(start), std::nullopt);
}

} // namespace tessarel::cli

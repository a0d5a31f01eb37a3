#include "cli/LineReader.h"

#include "files/Descriptor.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tessarel::cli {
namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 16;

// Room behind the bytes read, for a load of 16 bytes from the last of them.
constexpr std::size_t kSlack = 16;

// The first '\n' in [at, end), or end; the bytes behind end may be read, up to kSlack.
// Sixteen at a time where the processor compares as many at once: a call of memchr per
// line of a few dozen bytes costs more to start than to search.
const char* FindNewline(const char* at, const char* const end) {
#if defined(__SSE2__)
    const __m128i newline = _mm_set1_epi8('\n');
    for (; at < end; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        auto marks = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, newline)));
        if (end - at < 16) {
            marks &= (std::uint32_t{1} << (end - at)) - 1;
        }
        if (marks != 0) {
            return at + std::countr_zero(marks);
        }
    }
    return end;
#else
    const void* newline = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
    return newline != nullptr ? static_cast<const char*>(newline) : end;
#endif
}

} // namespace

LineReader::LineReader(std::FILE* in, std::size_t limit, ByteSource* source)
    : descriptor_(fileno(in)), source_(source), limit_(limit),
      buffer_(std::min(kBlockBytes, limit + 1) + kSlack) {}

LineReader::Read LineReader::Next(std::span<char>& line) {
    for (;;) {
        char* const data = buffer_.data();
        const auto lineEnd =
            static_cast<std::size_t>(FindNewline(data + scanned_, data + end_) - data);
        const bool newline = lineEnd < end_;
        if (newline || (atEnd_ && begin_ < end_)) {
            if (lineEnd - begin_ > limit_) {
                return Read::TooLong;
            }
            line = std::span(data + begin_, lineEnd - begin_);
            begin_ = scanned_ = newline ? lineEnd + 1 : end_;
            return Read::Line;
        }
        scanned_ = end_;
        if (end_ - begin_ > limit_) {
            return Read::TooLong;
        }
        if (atEnd_ || !Fill()) {
            if (begin_ == end_) {
                return Read::End;
            }
        }
    }
}

bool LineReader::Fill() {
    // Room behind the unread bytes: first by moving them to the front, then by growing
    // the buffer, up to a line over the limit.
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        scanned_ -= begin_;
        begin_ = 0;
    }
    if (end_ == buffer_.size() - kSlack) {
        buffer_.resize(std::min((buffer_.size() - kSlack) * 2, limit_ + 1) + kSlack);
    }
    for (;;) {
        char* const into = buffer_.data() + end_;
        const std::size_t room = buffer_.size() - kSlack - end_;
        const long got =
            source_ ? source_->Read(into, room) : ReadFromDescriptor(descriptor_, into, room);
        if (got > 0) {
            end_ += static_cast<std::size_t>(got);
            return true;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        error_ = got < 0 ? errno : 0;
        atEnd_ = true;
        return false;
    }
}

} // namespace tessarel::cli

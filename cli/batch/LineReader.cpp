/*
 * Hands out the lines of a batch from one buffer, where begin_ to end_ holds bytes read but not
 * yet handed out. scanned_ records how far a newline was already searched for, so a line that
 * arrives in pieces is not scanned twice. ReadOn serves what the inline Next cannot and calls Fill
 * for more bytes. Fill moves unread bytes to the front and grows the buffer, but never past limit_
 * + 1 data bytes, which is just enough to see a line pass the limit.
 */
#include "cli/batch/LineReader.h"

#include "files/Descriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tessarel::cli {
namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 16;

// Room behind the bytes read, for a load of 16 bytes from the last of them.
constexpr std::size_t kSlack = 16;
} // namespace

LineReader::LineReader(std::FILE* in, std::size_t limit, ByteSource* source)
    : descriptor_(fileno(in)), source_(source), limit_(limit),
      buffer_(std::min(kBlockBytes, limit + 1) + kSlack) {}

LineReader::Read LineReader::ReadOn(std::span<char>& line) {
    for (;;) {
        char* const data = buffer_.data();
        const auto lineEnd =
            static_cast<std::size_t>(bytescan::FindByte(data + scanned_, data + end_, '\n') - data);
        const bool newline = lineEnd < end_;
        // At the end of the input, unread bytes without a newline still make a last line.
        if (newline || (atEnd_ && begin_ < end_)) {
            if (lineEnd - begin_ > limit_) {
                return Read::TooLong;
            }
            line = std::span(data + begin_, lineEnd - begin_);
            begin_ = scanned_ = newline ? lineEnd + 1 : end_;
            return Read::Line;
        }
        scanned_ = end_;
        // Checked before reading more, so a line still lacking a newline fails once it passes the
        // limit instead of growing the buffer.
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
        // An interrupted read is retried. A result of 0, or any other failure, ends the input, and
        // the errno is kept for Error().
        if (got < 0 && errno == EINTR) {
            continue;
        }
        error_ = got < 0 ? errno : 0;
        atEnd_ = true;
        return false;
    }
}

} // namespace tessarel::cli

#pragma once

#include "cli/batch/ByteSource.h"
#include "encoding/ByteScan.h"

#include <cstddef>
#include <cstdio>
#include <span>
#include <vector>

namespace tessarel::cli {

// The lines of a batch, read in blocks straight from the file's descriptor. A read on a
// pipe or a terminal returns what has arrived, so a line is handed out as soon as it is
// whole and its answer can go out before the next line is waited for.
class LineReader {
public:
    enum class Read { Line, End, TooLong };

    // in must not have been read through its stdio buffer. With source, the bytes are
    // read from there in place of in.
    LineReader(std::FILE* in, std::size_t limit, ByteSource* source = nullptr);

    // The next line without its '\n' (a last line may lack one), in the reader's own
    // buffer, which the caller may change; it holds until the next call. TooLong: more
    // than limit bytes before the line's end. A read that fails ends the input.
    Read Next(std::span<char>& line) {
        // Inline where a whole line lies among the bytes read, since a batch asks once a line.
        char* const data = buffer_.data();
        const auto lineEnd =
            static_cast<std::size_t>(bytescan::FindByte(data + scanned_, data + end_, '\n') - data);
        if (lineEnd == end_ || lineEnd - begin_ > limit_) {
            return ReadOn(line);
        }
        line = std::span(data + begin_, lineEnd - begin_);
        begin_ = scanned_ = lineEnd + 1;
        return Read::Line;
    }
    // The reason of the read that failed, 0 where none did.
    int Error() const { return error_; }

private:
    // Next where no whole line lies among the bytes read, or it is too long.
    Read ReadOn(std::span<char>& line);
    // Reads more behind the unread bytes; false at the end of the input.
    bool Fill();

    int descriptor_;
    ByteSource* source_;
    std::size_t limit_;
    std::vector<char> buffer_; // with room for a load of 16 bytes behind the bytes read
    std::size_t begin_ = 0;    // the first unread byte
    std::size_t scanned_ = 0;  // up to here the unread bytes hold no '\n'
    std::size_t end_ = 0;      // behind the last byte read
    bool atEnd_ = false;
    int error_ = 0;
};

} // namespace tessarel::cli

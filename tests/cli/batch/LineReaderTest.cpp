/*
 * Tests LineReader, which hands out one line per call to Next as a span until it reports End or
 * TooLong, with Error giving the errno of a failed read. FileOf writes the given bytes to a
 * temporary file and reopens it for reading. AllLines drains a reader and records how it stopped.
 * The cases cover lines that cross the reader's blocks, the length limit given to the constructor,
 * a pipe fed in pieces, and a read that fails.
 */
#include "cli/batch/LineReader.h"

#include "tests/support/TemporaryFolder.h"

#include <cerrno>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace tessarel::cli {
namespace {

using Read = LineReader::Read;

// A file of the given bytes, open for reading.
class FileOf {
public:
    // folder_ is declared before path_, so it is built before path_ is made from it. The file is
    // written in binary and closed before it is reopened, so every byte, a trailing "\r" included,
    // reaches the reader unchanged.
    explicit FileOf(const std::string& bytes) : path_(folder_.File("batch.txt")) {
        std::FILE* out = std::fopen(path_.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
        in_ = std::fopen(path_.c_str(), "rb");
    }
    // The destructor body runs before the members are destroyed, so in_ is closed while folder_
    // still exists.
    ~FileOf() { std::fclose(in_); }
    std::FILE* In() const { return in_; }

private:
    testing::TemporaryFolder folder_;
    std::string path_;
    std::FILE* in_ = nullptr;
};

// Every line up to the end, and how the reading ended.
std::pair<std::vector<std::string>, Read> AllLines(LineReader& reader) {
    std::vector<std::string> lines;
    std::span<char> line;
    Read read;
    // The span views the reader's buffer, which moves and grows between lines, so each line is
    // copied at once.
    while ((read = reader.Next(line)) == Read::Line) {
        lines.emplace_back(line.begin(), line.end());
    }
    return {lines, read};
}

// Lines of every length up to a few blocks, so that lines straddle each block's end
// and the buffer has to move and grow under them.
TEST(LineReader, HandsOutEveryLineWholeAcrossBlocks) {
    std::vector<std::string> expected;
    std::string bytes;
    // The lengths step through (length * 7 + 13) % 70000: 0, 13, 104, 741, 5200, 36413, 44904 and
    // on, until the bytes pass 300000.
    for (std::size_t length = 0; bytes.size() < 300000; length = (length * 7 + 13) % 70000) {
        expected.push_back(std::string(length, static_cast<char>('a' + expected.size() % 26)));
        bytes += expected.back() + "\n";
    }
    // The last line has no newline and keeps its "\r"; it must still come out whole before End.
    expected.push_back("last line\r");
    bytes += expected.back();
    FileOf file(bytes);
    // The 1 MiB limit is above the longest line, at most 69999 bytes, so no line here is too long.
    LineReader reader(file.In(), 1 << 20);
    const auto [lines, end] = AllLines(reader);
    EXPECT_EQ(end, Read::End);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(reader.Error(), 0);
}

TEST(LineReader, ALineOfTheLimitIsReadAndOneByteMoreIsTooLong) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
        Read end;
    };
    const Case cases[] = {
        {"12345678\nab\n", {"12345678", "ab"}, Read::End},
        {"ab\n123456789\nab\n", {"ab"}, Read::TooLong},
        {"ab\n12345678", {"ab", "12345678"}, Read::End},
        {"ab\n123456789", {"ab"}, Read::TooLong},
        {"", {}, Read::End},
        {"\n\n", {"", ""}, Read::End},
    };
    for (const Case& c : cases) {
        FileOf file(c.bytes);
        // With a limit of 8, "12345678" reads whole and "123456789" gives TooLong, with or without
        // a newline after it. TooLong also ends the reading, so no line after it is handed out.
        LineReader reader(file.In(), 8);
        const auto [lines, end] = AllLines(reader);
        EXPECT_EQ(lines, c.lines) << c.bytes;
        EXPECT_EQ(end, c.end) << c.bytes;
    }
}

#ifndef _WIN32
// A line is handed out as soon as it is whole, while the rest is still to come.
TEST(LineReader, ReadsAPipeAsTheLinesArrive) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::FILE* in = ::fdopen(ends[0], "rb");
    LineReader reader(in, 1 << 20);
    std::span<char> line;
    // Only "first\n" is whole. Next must hand it out without waiting for more bytes, or the test
    // would block on the pipe.
    ASSERT_EQ(::write(ends[1], "first\nsec", 9), 9);
    ASSERT_EQ(reader.Next(line), Read::Line);
    EXPECT_EQ(std::string(line.begin(), line.end()), "first");
    ASSERT_EQ(::write(ends[1], "ond\n", 4), 4);
    ::close(ends[1]);
    ASSERT_EQ(reader.Next(line), Read::Line);
    EXPECT_EQ(std::string(line.begin(), line.end()), "second");
    EXPECT_EQ(reader.Next(line), Read::End);
    std::fclose(in);
}

TEST(LineReader, AFailedReadEndsTheInputWithItsReason) {
    testing::TemporaryFolder folder;
    // The test expects fopen on a folder to succeed and the first read to fail with EISDIR. Next
    // reports this as End, while Error keeps the errno.
    std::FILE* in = std::fopen(folder.Path().string().c_str(), "rb");
    ASSERT_NE(in, nullptr);
    LineReader reader(in, 1 << 20);
    std::span<char> line;
    EXPECT_EQ(reader.Next(line), Read::End);
    EXPECT_EQ(reader.Error(), EISDIR);
    std::fclose(in);
}
#endif

} // namespace
} // namespace tessarel::cli

#pragma once

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace tessarel {

// What tells one state of a file from another: which file it is, its size and when it
// last changed.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileIdentity&) const = default;
};

// What a read that found no file gives as its identity.
inline constexpr FileIdentity kNoFileRead{};

struct FileRead {
    enum class Outcome {
        Read,     // bytes holds the whole file
        Missing,  // no file at the path
        Unusable, // something there that cannot be read as a regular file
    };
    Outcome outcome = Outcome::Missing;
    std::string bytes;
    std::string reason;      // when not read: why, in the system's words
    FileIdentity identity{}; // when read: the file as it was when its reading began;
                             // when missing: kNoFileRead
};

// The whole of a regular file. Never blocks on a pipe or device put in its place.
// A file of more than sizeLimit bytes is Unusable, and no more of it is read.
FileRead ReadWholeFile(const std::string& path,
                       std::uint64_t sizeLimit = std::numeric_limits<std::uint64_t>::max());

// The reason a file above the limit gives: "larger than 67108864 bytes".
inline std::string TooLargeReason(std::uint64_t sizeLimit) {
    return "larger than " + std::to_string(sizeLimit) + " bytes";
}

struct FileOpenedToRead {
    std::FILE* file = nullptr; // the caller closes it
    std::string reason;        // when not opened: why, in the words ReadWholeFile uses
};

// The file opened for reading bytes as they are, as std::fopen(path, "rb") does; the
// path is UTF-8 everywhere.
FileOpenedToRead OpenFileToRead(const std::string& path);

} // namespace tessarel

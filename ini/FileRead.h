#pragma once

#include <cstdio>
#include <string>

namespace tessarel {

struct FileRead {
    enum class Outcome {
        Read,     // bytes holds the whole file
        Missing,  // no file at the path
        Unusable, // something there that cannot be read as a regular file
    };
    Outcome outcome = Outcome::Missing;
    std::string bytes;
    std::string reason; // when not read: why, in the system's words
};

// The whole of a regular file. Never blocks on a pipe or device put in its place.
FileRead ReadWholeFile(const std::string& path);

// The file opened for reading bytes as they are, as std::fopen(path, "rb") does; the
// path is UTF-8 everywhere.
std::FILE* OpenFileToRead(const std::string& path);

} // namespace tessarel

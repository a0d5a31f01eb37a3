#pragma once

#include "cli/batch/ByteSource.h"

#include <cstdio>
#include <memory>
#include <string>

namespace tessarel::cli {

// A batch's lines as UTF-8, read as a DCF is: a UTF-8 byte-order mark is left out, and a
// file in UTF-16 (as Notepad and PowerShell save) is decoded. Input that cannot be read
// again from its start (a pipe) is read as it comes, line by line (see DecodedPipe.h).
struct BatchInput {
    std::FILE* file = nullptr; // to read the lines from; nullptr when reason says why not
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> decoded{nullptr, &std::fclose};
    std::string reason;
    std::unique_ptr<ByteSource> pipe; // where file is a pipe: its bytes, decoded
};

BatchInput DecodedBatchInput(std::FILE* in);

} // namespace tessarel::cli

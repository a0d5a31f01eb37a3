#pragma once

#include "cli/batch/ByteSource.h"

#include <memory>

namespace tessarel::cli {

// A batch on a pipe or a terminal, read as it comes. Its first bytes are looked at, and
// more are waited for only while they may still begin a byte-order mark, so a program that
// writes one line and waits for its answer gets it. A UTF-8 mark is left out; UTF-16 is
// decoded to UTF-8 piece by piece. A lone surrogate or a last unit cut short fails as a
// read does, with EILSEQ, after the lines before it.
std::unique_ptr<ByteSource> DecodedPipe(int descriptor);

} // namespace tessarel::cli

#pragma once

#include <stdexcept>

namespace tessarel::cli {

enum ExitStatus : int { kDone = 0, kRefused = 1, kBadUsage = 2, kNoEncoder = 3 };

// Bad usage: an unknown page, option or name, one given twice, a word without "=".
// The run ends with kBadUsage.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tessarel::cli

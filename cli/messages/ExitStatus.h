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

// Bad usage where the words begin commands and name none of them: "device" alone. The
// usage of the device commands follows the message.
class PartialCommand : public UsageError {
public:
    using UsageError::UsageError;
};

} // namespace tessarel::cli

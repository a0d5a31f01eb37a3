#pragma once

#include <cstdint>

namespace tessarel::check {

// What a value's text reads as, and how it was written.
struct ValueNumber {
    enum class Status {
        Read,        // value holds the number
        Empty,       // the text holds nothing
        Unreadable,  // not in the number syntax
        OutOfRange,  // beyond the 64-bit range
        NeedsNodeId, // well formed, but holds $NODEID and no node ID was given
    };
    Status status = Status::Empty;
    std::int64_t value = 0;
    bool usesNodeId = false; // the text holds $NODEID
    bool octal = false;      // a term was written in octal
};

} // namespace tessarel::check

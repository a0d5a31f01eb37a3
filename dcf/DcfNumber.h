#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessarel::dcf {

// A number as a device configuration file writes it: decimal ("288"), hexadecimal
// after 0x or 0X ("0x120", "0X12a"), octal after a leading 0 ("0440"), or a sum with
// the node ID in it ("$NODEID+0x100", "0x100 + $NODEID"). A minus sign may stand before
// a lone number. Blanks around the text and around each '+' do not count.
struct DcfNumber {
    enum class Status {
        Read,        // value holds the number
        Empty,       // the text holds nothing
        Unreadable,  // not in the syntax above
        OutOfRange,  // beyond the 64-bit range
        NeedsNodeId, // well formed, but holds $NODEID and no node ID was given
    };
    Status status = Status::Empty;
    std::int64_t value = 0;
    bool usesNodeId = false; // the text holds $NODEID
    bool octal = false;      // a term was written in octal
};

DcfNumber ParseDcfNumber(std::string_view text, std::optional<std::int64_t> nodeId);

} // namespace tessarel::dcf

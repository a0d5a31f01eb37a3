#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace tessarel::device {

// An SDO transfer that did not end with the server's data or confirmation.
class SdoFailure : public std::runtime_error {
public:
    enum class Kind {
        Abort,     // the server aborted the transfer
        Timeout,   // no answer within the time
        Malformed, // an answer that breaks the protocol
        CutShort,  // the wait for the answer ended early on request
    };
    SdoFailure(Kind kind, std::uint32_t abortCode, const std::string& message)
        : std::runtime_error(message), kind_(kind), abortCode_(abortCode) {}

    Kind GetKind() const { return kind_; }
    // The server's code for Abort; the code sent to the server otherwise.
    std::uint32_t AbortCode() const { return abortCode_; }

private:
    Kind kind_;
    std::uint32_t abortCode_;
};

} // namespace tessarel::device

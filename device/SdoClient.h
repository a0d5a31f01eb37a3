#pragma once

#include "can/CanChannel.h"

#include <chrono>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessarel::device {

// An SDO transfer that did not end with the server's data or confirmation.
class SdoFailure : public std::runtime_error {
public:
    enum class Kind {
        Abort,     // the server aborted the transfer
        Timeout,   // no answer within the time
        Malformed, // an answer that breaks the protocol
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

// The client side of one node's default SDO channel (requests on 0x600 + node ID,
// answers on 0x580 + node ID). It sends SDO requests and, when a transfer breaks, the
// SDO abort that ends it on the server's side too; nothing else. Frames on other
// identifiers are passed over.
class SdoClient {
public:
    SdoClient(can::CanChannel& channel, std::uint8_t nodeId, std::chrono::milliseconds timeout);

    // The object's bytes, expedited or segmented as the server answers.
    std::vector<std::uint8_t> Upload(std::uint16_t index, std::uint8_t subIndex);

    // Writes 1 to 4 bytes in one expedited transfer.
    void Download(std::uint16_t index, std::uint8_t subIndex, std::span<const std::uint8_t> data);

    std::uint8_t NodeId() const { return nodeId_; }
    // The requests sent that the server answered or was to answer.
    std::size_t Exchanges() const { return exchanges_; }

private:
    can::CanFrame Request(std::uint8_t command, std::uint16_t index, std::uint8_t subIndex) const;
    // Sends the request and waits for the server's answer.
    can::CanFrame Exchange(const can::CanFrame& request, std::uint16_t index,
                           std::uint8_t subIndex);
    // Ends the transfer on the server's side, then throws.
    [[noreturn]] void Fail(SdoFailure::Kind kind, std::uint32_t code, std::uint16_t index,
                           std::uint8_t subIndex, const std::string& message);
    [[noreturn]] void Malformed(std::uint16_t index, std::uint8_t subIndex,
                                const std::string& detail);

    can::CanChannel& channel_;
    std::uint8_t nodeId_;
    std::chrono::milliseconds timeout_;
    std::size_t exchanges_ = 0;
};

// "0x13FF sub 1", as reports name a sub-index.
std::string ObjectText(std::uint16_t index, std::uint8_t subIndex);

} // namespace tessarel::device

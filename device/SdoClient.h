#pragma once

#include "can/CanChannel.h"
#include "device/SdoFailure.h"
#include "device/SdoTransfer.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tessarel::device {

// The client side of one node's default SDO channel, waiting on the channel for each
// transfer to end. It sends SDO requests and, when a transfer breaks, the SDO abort
// that ends it on the server's side too; nothing else. Frames on other identifiers are
// passed over.
class SdoClient {
public:
    // A wait for an answer ends at once, the transfer abandoned, when cutWait says so.
    SdoClient(can::CanChannel& channel, std::uint8_t nodeId, std::chrono::milliseconds timeout,
              std::function<bool()> cutWait = {});

    // The object's bytes, expedited or segmented as the server answers; size, where
    // known, is that of the object's data type (see SdoTransfer::Upload).
    std::vector<std::uint8_t> Upload(std::uint16_t index, std::uint8_t subIndex,
                                     std::optional<std::size_t> size = std::nullopt);

    // Writes 1 to 4 bytes in one expedited transfer.
    void Download(std::uint16_t index, std::uint8_t subIndex, std::span<const std::uint8_t> data);

    std::uint8_t NodeId() const { return nodeId_; }
    // The requests sent that the server answered or was to answer.
    std::size_t Exchanges() const { return exchanges_; }

private:
    // Runs the transfer to its end on the channel; throws its failure.
    void Run(SdoTransfer& transfer);
    void Send(const SdoStep& step);

    can::CanChannel& channel_;
    std::uint8_t nodeId_;
    std::chrono::milliseconds timeout_;
    std::function<bool()> cutWait_;
    std::size_t exchanges_ = 0;
    bool answered_ = false; // the node has answered a request since the client was made
};

} // namespace tessarel::device

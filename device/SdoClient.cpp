#include "device/SdoClient.h"

namespace tessarel::device {

SdoClient::SdoClient(can::CanChannel& channel, std::uint8_t nodeId,
                     std::chrono::milliseconds timeout, std::function<bool()> cutWait)
    : channel_(channel), nodeId_(nodeId), timeout_(timeout), cutWait_(std::move(cutWait)) {}

void SdoClient::Send(const SdoStep& step) {
    if (!step.send) {
        return;
    }
    if (!step.done) {
        channel_.Send(*step.send);
        ++exchanges_;
        return;
    }
    try {
        channel_.Send(*step.send);
    } catch (const can::ChannelError&) {
        // The failure to report is the transfer's, not the abort's.
    }
}

void SdoClient::Run(SdoTransfer& transfer) {
    using Clock = SdoTransfer::Clock;
    SdoStep step = transfer.Start(Clock::now());
    Send(step);
    while (!step.done) {
        if (cutWait_ && cutWait_()) {
            step = transfer.Abandon();
            Send(step);
            break;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(step.wakeAt - Clock::now());
        // An empty receive before the time is a wait cut short by a signal.
        const auto frame = left.count() > 0 ? channel_.Receive(left) : std::nullopt;
        step = frame ? transfer.OnFrame(Clock::now(), *frame) : transfer.OnTime(Clock::now());
        Send(step);
    }
    answered_ = answered_ || transfer.Answered();
    if (!transfer.Failure()) {
        return;
    }
    // A node that never answered may be another node or on another rate; one that has
    // answered is the one meant.
    const SdoFailure& failure = *transfer.Failure();
    if (failure.GetKind() == SdoFailure::Kind::Timeout && !answered_) {
        throw SdoFailure(failure.GetKind(), failure.AbortCode(),
                         std::string(failure.what()) + ": is the node ID and bitrate right?");
    }
    throw failure;
}

std::vector<std::uint8_t> SdoClient::Upload(std::uint16_t index, std::uint8_t subIndex,
                                            std::optional<std::size_t> size) {
    SdoTransfer transfer = SdoTransfer::Upload(nodeId_, index, subIndex, timeout_, size);
    Run(transfer);
    return transfer.Data();
}

void SdoClient::Download(std::uint16_t index, std::uint8_t subIndex,
                         std::span<const std::uint8_t> data) {
    SdoTransfer transfer = SdoTransfer::Download(nodeId_, index, subIndex, data, timeout_);
    Run(transfer);
}

} // namespace tessarel::device

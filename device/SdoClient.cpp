#include "device/SdoClient.h"

namespace tessarel::device {

SdoClient::SdoClient(can::CanChannel& channel, std::uint8_t nodeId,
                     std::chrono::milliseconds timeout)
    : channel_(channel), nodeId_(nodeId), timeout_(timeout) {}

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
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(step.wakeAt - Clock::now());
        // An empty receive before the time is a wait cut short by a signal.
        const auto frame = left.count() > 0 ? channel_.Receive(left) : std::nullopt;
        step = frame ? transfer.OnFrame(Clock::now(), *frame) : transfer.OnTime(Clock::now());
        Send(step);
    }
    if (transfer.Failure()) {
        throw *transfer.Failure();
    }
}

std::vector<std::uint8_t> SdoClient::Upload(std::uint16_t index, std::uint8_t subIndex) {
    SdoTransfer transfer = SdoTransfer::Upload(nodeId_, index, subIndex, timeout_);
    Run(transfer);
    return transfer.Data();
}

void SdoClient::Download(std::uint16_t index, std::uint8_t subIndex,
                         std::span<const std::uint8_t> data) {
    SdoTransfer transfer = SdoTransfer::Download(nodeId_, index, subIndex, data, timeout_);
    Run(transfer);
}

} // namespace tessarel::device

#pragma once

#include "can/CanFrame.h"
#include "device/SdoFailure.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tessarel::device {

// What an SDO transfer wants after an event: a frame to hand to the bus now, and either
// the time by which it needs the next one or the news that it is over. A frame sent
// with done set is the abort that ends the transfer on the server's side too.
struct SdoStep {
    std::optional<can::CanFrame> send;
    bool done = false;
    std::chrono::steady_clock::time_point wakeAt{};
};

// One SDO transfer on a node's default SDO channel (requests on 0x600 + node ID,
// answers on 0x580 + node ID), as a state machine that neither waits nor touches the
// bus: the caller brings the frames received and the time, and sends what it is told.
// Frames on other identifiers are passed over.
class SdoTransfer {
public:
    using Clock = std::chrono::steady_clock;

    // The object's bytes, expedited or segmented as the server answers. size is that of
    // the object's data type, where the caller knows it: an expedited answer that says no
    // size is taken as that many bytes, and without it is no answer.
    static SdoTransfer Upload(std::uint8_t nodeId, std::uint16_t index, std::uint8_t subIndex,
                              std::chrono::milliseconds timeout,
                              std::optional<std::size_t> size = std::nullopt);
    // 1 to 4 bytes in one expedited transfer.
    static SdoTransfer Download(std::uint8_t nodeId, std::uint16_t index, std::uint8_t subIndex,
                                std::span<const std::uint8_t> data,
                                std::chrono::milliseconds timeout);

    // The request that begins the transfer, sent at now; called once, first.
    SdoStep Start(Clock::time_point now);
    // A frame from the bus.
    SdoStep OnFrame(Clock::time_point now, const can::CanFrame& frame);
    // The time alone: at or past the step's wakeAt, the server has not answered.
    SdoStep OnTime(Clock::time_point now);
    // The caller stops waiting: the transfer ends, and the abort tells the server so.
    SdoStep Abandon();

    bool Done() const { return phase_ == Phase::Done; }
    // Once done: why the transfer failed, or nothing when it succeeded.
    const std::optional<SdoFailure>& Failure() const { return failure_; }
    // Once done without failure: the uploaded bytes; empty for a download.
    const std::vector<std::uint8_t>& Data() const { return data_; }
    // Whether the server answered anything, an abort included.
    bool Answered() const { return answered_; }

private:
    enum class Phase { Initiate, Segment, Done };

    SdoTransfer(std::uint8_t nodeId, std::uint16_t index, std::uint8_t subIndex,
                std::chrono::milliseconds timeout, bool upload);

    can::CanFrame Request(std::uint8_t command, std::uint16_t index, std::uint8_t subIndex) const;
    SdoStep Ask(Clock::time_point now, const can::CanFrame& request);
    SdoStep Waiting() const;
    SdoStep Succeed();
    // Over with the failure; the abort frame tells the server so.
    SdoStep Fail(SdoFailure::Kind kind, std::uint32_t code, const std::string& message);
    SdoStep Malformed(const std::string& detail);
    SdoStep OnAnswer(Clock::time_point now, const can::CanFrame& answer);
    SdoStep OnUploadInitiate(Clock::time_point now, const can::CanFrame& answer);
    SdoStep OnUploadSegment(Clock::time_point now, const can::CanFrame& answer);
    SdoStep OnDownloadInitiate(const can::CanFrame& answer);

    std::uint8_t nodeId_;
    std::uint16_t index_;
    std::uint8_t subIndex_;
    std::chrono::milliseconds timeout_;
    bool upload_;
    can::CanFrame initiate_;
    Phase phase_ = Phase::Initiate;
    Clock::time_point deadline_{};
    std::uint8_t toggle_ = 0;
    bool sizeGiven_ = false;
    std::uint32_t announced_ = 0;
    std::optional<std::size_t> size_;
    bool answered_ = false;
    std::vector<std::uint8_t> data_;
    std::optional<SdoFailure> failure_;
};

// "0x13FF sub 1", as reports name a sub-index.
std::string ObjectText(std::uint16_t index, std::uint8_t subIndex);

} // namespace tessarel::device

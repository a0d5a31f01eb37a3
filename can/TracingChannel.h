#pragma once

#include "can/CanChannel.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tessarel::can {

// A channel that tells of every frame it sends and receives, with the time since it
// was made, for a user who must show what went over the bus:
// "   0.012 sent 605 [8] 40 18 10 01 00 00 00 00".
class TracingChannel final : public CanChannel {
public:
    TracingChannel(std::unique_ptr<CanChannel> channel,
                   std::function<void(std::string_view)> traced);

    void Send(const CanFrame& frame) override;
    std::optional<CanFrame> Receive(std::chrono::milliseconds timeout) override;

private:
    void Trace(std::string_view direction, const CanFrame& frame);

    std::unique_ptr<CanChannel> channel_;
    std::function<void(std::string_view)> traced_;
    std::chrono::steady_clock::time_point start_;
};

// "605 [8] 40 18 10 01 00 00 00 00"; an extended identifier in eight digits, a remote
// frame with "remote" in the place of its data.
std::string FrameText(const CanFrame& frame);

} // namespace tessarel::can

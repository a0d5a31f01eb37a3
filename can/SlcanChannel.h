#pragma once

#include "can/Bitrate.h"
#include "can/CanChannel.h"
#include "can/SerialLine.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace tessarel::can {

// A CAN channel through a serial-line adapter: set to the given rate and opened on
// construction, closed again on destruction.
class SlcanChannel final : public CanChannel {
public:
    // answerTimeout bounds the wait for each of the adapter's own answers; a wait ends
    // early once cutWait says so (where it is given).
    SlcanChannel(std::unique_ptr<SerialLine> line, std::string port, const Bitrate& bitrate,
                 std::chrono::milliseconds answerTimeout, std::function<bool()> cutWait);
    ~SlcanChannel() override;
    SlcanChannel(const SlcanChannel&) = delete;
    SlcanChannel& operator=(const SlcanChannel&) = delete;

    void Send(const CanFrame& frame) override;
    std::optional<CanFrame> Receive(std::chrono::milliseconds timeout) override;

private:
    enum class LineKind { Frame, Done, Refused, Other };
    struct Line {
        LineKind kind;
        std::optional<CanFrame> frame;
    };

    // The adapter's answer to a command: true for done, false for refused (BEL).
    bool Command(std::string_view command, std::string_view what);
    // The next whole line within the time; nothing when none came or the wait was cut.
    std::optional<Line> NextLine(std::chrono::steady_clock::time_point deadline);
    bool CutNow() const { return cutWait_ && cutWait_(); }

    std::unique_ptr<SerialLine> line_;
    std::string port_;
    std::chrono::milliseconds answerTimeout_;
    std::function<bool()> cutWait_;
    std::string pending_; // bytes read but not yet a whole line
    bool open_ = false;
};

// Opens PORT exclusively at the line speed and the adapter on it at the rate.
std::unique_ptr<CanChannel> OpenSlcanChannel(const std::string& port, const Bitrate& bitrate,
                                             std::chrono::milliseconds answerTimeout,
                                             std::uint32_t lineSpeed = kDefaultLineSpeed,
                                             std::function<bool()> cutWait = {});

} // namespace tessarel::can

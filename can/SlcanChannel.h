#pragma once

#include "can/Bitrate.h"
#include "can/CanChannel.h"
#include "can/SerialLine.h"

#include <chrono>
#include <memory>
#include <string>

namespace tessarel::can {

// A CAN channel through a serial-line adapter: set to the given rate and opened on
// construction, closed again on destruction.
class SlcanChannel final : public CanChannel {
public:
    // answerTimeout bounds the wait for each of the adapter's own answers.
    SlcanChannel(std::unique_ptr<SerialLine> line, std::string port, const Bitrate& bitrate,
                 std::chrono::milliseconds answerTimeout);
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
    // The next whole line within the time; nothing when none came.
    std::optional<Line> NextLine(std::chrono::steady_clock::time_point deadline);

    std::unique_ptr<SerialLine> line_;
    std::string port_;
    std::chrono::milliseconds answerTimeout_;
    std::string pending_; // bytes read but not yet a whole line
    bool open_ = false;
};

// Opens PORT exclusively and the adapter on it at the rate.
std::unique_ptr<CanChannel> OpenSlcanChannel(const std::string& port, const Bitrate& bitrate,
                                             std::chrono::milliseconds answerTimeout);

} // namespace tessarel::can

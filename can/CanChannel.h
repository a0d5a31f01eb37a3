#pragma once

#include "can/CanFrame.h"

#include <chrono>
#include <optional>
#include <stdexcept>

namespace tessarel::can {

// What went wrong with the adapter or the system's CAN interface, in a sentence that
// names it: "cannot open /dev/ttyACM0: No such file or directory".
class ChannelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The adapter would not put a frame on the bus: the frame never reached a node.
class FrameRefused : public ChannelError {
public:
    using ChannelError::ChannelError;
};

// A wait for the adapter that ended early because the user asked to stop waiting.
class WaitCutShort : public ChannelError {
public:
    using ChannelError::ChannelError;
};

// An open connection to a CAN bus: frames out, frames in.
class CanChannel {
public:
    virtual ~CanChannel() = default;

    // Hands the frame to the bus; throws ChannelError when it cannot, FrameRefused when
    // the adapter refuses it (now, or with its answer to the next Receive).
    virtual void Send(const CanFrame& frame) = 0;

    // The next frame from the bus, or nothing when none came within the time (or the
    // wait was cut short).
    virtual std::optional<CanFrame> Receive(std::chrono::milliseconds timeout) = 0;
};

} // namespace tessarel::can

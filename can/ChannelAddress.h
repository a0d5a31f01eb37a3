#pragma once

#include "can/Bitrate.h"
#include "can/CanChannel.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tessarel::can {

// Where the bus is reached: "slcan:/dev/ttyACM0", "slcan:COM5", "socketcan:can0".
struct ChannelAddress {
    enum class Kind { Slcan, SocketCan };
    Kind kind;
    std::string name; // the port or the interface

    // As the command line writes it.
    std::string Text() const;
};

// Nothing when the text names no kind of channel or no port.
std::optional<ChannelAddress> ParseChannelAddress(std::string_view text);

// Opens the channel. A serial-line adapter needs the bit rate; a SocketCAN interface
// runs at the system's, so there it must be nothing. answerTimeout bounds the wait for
// the adapter's own answers.
std::unique_ptr<CanChannel> OpenChannel(const ChannelAddress& address,
                                        const std::optional<Bitrate>& bitrate,
                                        std::chrono::milliseconds answerTimeout);

} // namespace tessarel::can

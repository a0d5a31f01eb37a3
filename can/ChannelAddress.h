#pragma once

#include "can/Bitrate.h"
#include "can/CanChannel.h"
#include "can/ChannelKinds.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tessarel::can {

// Where the bus is reached: "slcan:/dev/ttyACM0", "slcan:/dev/ttyS0@115200",
// "slcan:COM5", "socketcan:can0".
struct ChannelAddress {
    const ChannelKind* kind;
    std::string name;                       // the port or the interface
    std::optional<std::uint32_t> lineSpeed; // of the serial line, where given

    // As the command line writes it.
    std::string Text() const;
};

// Nothing when the text names no kind of channel, no port, or a line speed that is not
// one of kLineSpeeds (or where the kind takes none).
std::optional<ChannelAddress> ParseChannelAddress(std::string_view text);

// Opens the channel. A kind that is given its bit rate needs it; one that runs at the
// system's takes none.
std::unique_ptr<CanChannel> OpenChannel(const ChannelAddress& address,
                                        const ChannelSettings& settings);

} // namespace tessarel::can

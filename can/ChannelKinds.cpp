/*
 * Keeps the table of channel kinds, each with its usage texts, the source of its bit rate and its
 * opener. The usage and message lists are built from this table. SocketCAN opens only on Linux;
 * elsewhere its row stays listed and its opener throws a ChannelError.
 */
#include "can/ChannelKinds.h"

#include "can/ChannelAddress.h"
#include "can/SlcanChannel.h"

#ifdef __linux__
#include "can/linux/SocketCanChannel.h"
#endif

#include <array>

namespace tessarel::can {
namespace {

std::unique_ptr<CanChannel> OpenSlcan(const ChannelAddress& address,
                                      const ChannelSettings& settings) {
    // A port given without @SPEED is opened at kDefaultLineSpeed.
    return OpenSlcanChannel(address.name, *settings.bitrate, settings.answerTimeout,
                            address.lineSpeed.value_or(kDefaultLineSpeed), settings.cutWait);
}

std::unique_ptr<CanChannel> OpenSocketCan(const ChannelAddress& address, const ChannelSettings&) {
#ifdef __linux__
    return OpenSocketCanChannel(address.name);
#else
    (void)address;
    throw ChannelError("SocketCAN is Linux's: on this system use slcan:PORT");
#endif
}

constexpr std::array<ChannelKind, 2> kKinds{{
    {.name = "slcan",
     .operand = "PORT[@SPEED]",
     .help = "a serial-line CAN adapter (/dev/ttyACM0, COM5); SPEED,\n"
             "the line's, only for one on a real serial port (default 115200)",
     .bitrate = BitrateSource::Given,
     .rateSetBy = {},
     .takesLineSpeed = true,
     .open = OpenSlcan},
    {.name = "socketcan",
     .operand = "NAME",
     .help = "a CAN interface of Linux's, at the rate set with ip link",
     .bitrate = BitrateSource::System,
     .rateSetBy = "ip link",
     .takesLineSpeed = false,
     .open = OpenSocketCan},
}};

} // namespace

std::span<const ChannelKind> ChannelKinds() {
    return kKinds;
}

std::string ChannelFormsText() {
    std::string text;
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        // No separator before the first, " or " before the last and ", " between: the two kinds
        // give "slcan:PORT[@SPEED] or socketcan:NAME".
        text += i == 0 ? "" : i + 1 == kKinds.size() ? " or " : ", ";
        text += kKinds[i].Form();
    }
    return text;
}

std::string KindsGivenTheRateText() {
    std::string text;
    for (const ChannelKind& kind : kKinds) {
        if (kind.bitrate == BitrateSource::Given) {
            // Names are joined by " and "; with this table only slcan is Given, so the text is
            // "slcan".
            text.append(text.empty() ? "" : " and ").append(kind.name);
        }
    }
    return text;
}

} // namespace tessarel::can

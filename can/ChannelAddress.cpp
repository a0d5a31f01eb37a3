#include "can/ChannelAddress.h"

#include "can/SlcanChannel.h"

#ifdef __linux__
#include "can/linux/SocketCanChannel.h"
#endif

#include <stdexcept>

namespace tessarel::can {
namespace {

constexpr std::string_view kSlcanPrefix = "slcan:";
constexpr std::string_view kSocketCanPrefix = "socketcan:";

} // namespace

std::string ChannelAddress::Text() const {
    return std::string(kind == Kind::Slcan ? kSlcanPrefix : kSocketCanPrefix) + name;
}

std::optional<ChannelAddress> ParseChannelAddress(std::string_view text) {
    for (const auto& [prefix, kind] :
         {std::pair{kSlcanPrefix, ChannelAddress::Kind::Slcan},
          std::pair{kSocketCanPrefix, ChannelAddress::Kind::SocketCan}}) {
        if (text.substr(0, prefix.size()) == prefix && text.size() > prefix.size()) {
            return ChannelAddress{kind, std::string(text.substr(prefix.size()))};
        }
    }
    return std::nullopt;
}

std::unique_ptr<CanChannel> OpenChannel(const ChannelAddress& address,
                                        const std::optional<Bitrate>& bitrate,
                                        std::chrono::milliseconds answerTimeout) {
    if (address.kind == ChannelAddress::Kind::Slcan) {
        if (!bitrate) {
            throw std::invalid_argument("a serial-line adapter needs its bit rate");
        }
        return OpenSlcanChannel(address.name, *bitrate, answerTimeout);
    }
    if (bitrate) {
        throw std::invalid_argument("a SocketCAN interface runs at the system's bit rate");
    }
#ifdef __linux__
    return OpenSocketCanChannel(address.name);
#else
    throw ChannelError("SocketCAN is Linux's: on this system use slcan:PORT");
#endif
}

} // namespace tessarel::can

/*
 * Parses an address text into its kind, port name and optional line speed, writes it back as text,
 * and opens it once the settings' bit rate fits the kind. Parsing tries each kind in ChannelKinds
 * order by its name prefix. Only kinds that take a line speed split off a trailing @SPEED.
 */
#include "can/ChannelAddress.h"

#include "can/SerialLine.h"

#include <algorithm>
#include <stdexcept>

namespace tessarel::can {
namespace {

// The speed after the last @, where it is one a serial line takes.
std::optional<std::uint32_t> ParseLineSpeed(std::string_view digits) {
    std::uint32_t speed = 0;
    for (const char c : digits) {
        // The cap stops the value before it can overflow 32 bits; anything past 100,000,000 is
        // already above the largest of kLineSpeeds.
        if (c < '0' || c > '9' || speed > 100000000) {
            return std::nullopt;
        }
        speed = speed * 10 + static_cast<std::uint32_t>(c - '0');
    }
    // An empty speed or a leading zero is refused, so "@0115200" gives nothing even though its
    // value is listed.
    if (digits.empty() || digits.front() == '0' ||
        std::find(kLineSpeeds.begin(), kLineSpeeds.end(), speed) == kLineSpeeds.end()) {
        return std::nullopt;
    }
    return speed;
}

} // namespace

std::string ChannelAddress::Text() const {
    std::string text = std::string(kind->name) + ":" + name;
    if (lineSpeed) {
        text += '@';
        text += std::to_string(*lineSpeed);
    }
    return text;
}

std::optional<ChannelAddress> ParseChannelAddress(std::string_view text) {
    for (const ChannelKind& kind : ChannelKinds()) {
        const std::size_t colon = kind.name.size();
        // The name must be followed by a colon and at least one more character, so "slcan:" alone
        // matches no kind.
        if (!text.starts_with(kind.name) || text.size() <= colon + 1 || text[colon] != ':') {
            continue;
        }
        ChannelAddress address{&kind, std::string(text.substr(colon + 1)), std::nullopt};
        // rfind takes the last @, so a port that holds an @ keeps it: "slcan:a@b@9600" names port
        // "a@b".
        if (const std::size_t at = address.name.rfind('@');
            kind.takesLineSpeed && at != std::string::npos) {
            address.lineSpeed = ParseLineSpeed(std::string_view(address.name).substr(at + 1));
            address.name.erase(at);
            if (!address.lineSpeed || address.name.empty()) {
                return std::nullopt;
            }
        }
        return address;
    }
    return std::nullopt;
}

std::unique_ptr<CanChannel> OpenChannel(const ChannelAddress& address,
                                        const ChannelSettings& settings) {
    // Checked here before the kind's open is called, because OpenSlcan dereferences the bit rate
    // without looking.
    if (address.kind->bitrate == BitrateSource::Given && !settings.bitrate) {
        throw std::invalid_argument(address.kind->Form() + " needs the bus's bit rate");
    }
    if (address.kind->bitrate == BitrateSource::System && settings.bitrate) {
        throw std::invalid_argument(address.kind->Form() + " runs at the rate set with " +
                                    std::string(address.kind->rateSetBy));
    }
    return address.kind->open(address, settings);
}

} // namespace tessarel::can

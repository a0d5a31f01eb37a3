#pragma once

#include "can/Bitrate.h"
#include "can/CanChannel.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tessarel::can {

struct ChannelAddress;

// Where a kind of channel takes its bit rate from.
enum class BitrateSource {
    Given,  // the adapter is set to the rate given, which is never guessed
    System, // the system's interface runs at the rate set for it there
};

// How a channel is opened: the bus's bit rate, where the kind is given it; the wait for
// the adapter's own answers; and what says that a wait is to end at once (where given).
struct ChannelSettings {
    std::optional<Bitrate> bitrate;
    std::chrono::milliseconds answerTimeout{1000};
    std::function<bool()> cutWait = {};
};

struct ChannelKind {
    std::string_view name;    // "slcan": an address is the name, a colon, the operand
    std::string_view operand; // "PORT[@SPEED]", as the usage shows it
    // What it is, for the usage, broken where its lines break.
    std::string_view help;
    BitrateSource bitrate;
    std::string_view rateSetBy; // System: where the rate is set ("ip link")
    bool takesLineSpeed;        // the operand may end in @SPEED, the serial line's speed
    std::unique_ptr<CanChannel> (*open)(const ChannelAddress& address,
                                        const ChannelSettings& settings);

    // "slcan:PORT[@SPEED]".
    std::string Form() const { return std::string(name) + ":" + std::string(operand); }
};

// Every kind of channel, in the order the usage lists them; a new kind is a row.
std::span<const ChannelKind> ChannelKinds();

// "slcan:PORT[@SPEED] or socketcan:NAME", as messages list the forms.
std::string ChannelFormsText();

// The kinds that take the rate given, by name: "slcan".
std::string KindsGivenTheRateText();

} // namespace tessarel::can

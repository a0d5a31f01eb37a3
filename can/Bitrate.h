#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tessarel::can {

// A bit rate that serial-line adapters can be set to, with its command code.
struct Bitrate {
    std::string_view text; // as the command line takes it: "125k"
    std::uint32_t bitsPerSecond;
    char slcanCode; // the digit of the adapter's S command
};

// The rates in ascending order.
std::span<const Bitrate> Bitrates();

// The rate the text names exactly ("250k", "1M"); nothing for any other text, so that a
// rate is never guessed from a near miss.
std::optional<Bitrate> ParseBitrate(std::string_view text);

} // namespace tessarel::can

/*
 * Maps the rate names the command line takes to their speeds and the adapter's rate digits, using
 * one fixed table in ascending order.
 */
#include "can/Bitrate.h"

#include <array>

namespace tessarel::can {
namespace {

constexpr std::array<Bitrate, 9> kBitrates{{
    {"10k", 10000, '0'},
    {"20k", 20000, '1'},
    {"50k", 50000, '2'},
    {"100k", 100000, '3'},
    {"125k", 125000, '4'},
    {"250k", 250000, '5'},
    {"500k", 500000, '6'},
    {"800k", 800000, '7'},
    {"1M", 1000000, '8'},
}};

} // namespace

std::span<const Bitrate> Bitrates() {
    return kBitrates;
}

// Exact comparison only: "250K" or "250000" gives nothing.
std::optional<Bitrate> ParseBitrate(std::string_view text) {
    for (const Bitrate& bitrate : kBitrates) {
        if (bitrate.text == text) {
            return bitrate;
        }
    }
    return std::nullopt;
}

} // namespace tessarel::can

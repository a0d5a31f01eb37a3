#pragma once

#include <array>
#include <cstdint>

namespace tessarel::can {

// A classic CAN data frame. Extended identifiers and remote frames are kept apart so
// that a reader listening for an 11-bit identifier never mistakes one of them for it.
struct CanFrame {
    std::uint32_t id = 0;
    bool extended = false;
    bool remote = false;
    std::uint8_t length = 0;
    std::array<std::uint8_t, 8> data{};

    friend bool operator==(const CanFrame&, const CanFrame&) = default;
};

inline constexpr std::uint32_t kHighestStandardId = 0x7FF;
inline constexpr std::uint32_t kHighestExtendedId = 0x1FFFFFFF;

} // namespace tessarel::can

#pragma once

#include <cstdint>
#include <string_view>

namespace tessarel::device {

inline constexpr std::uint32_t kAbortToggleBit = 0x05030000;
inline constexpr std::uint32_t kAbortTimeout = 0x05040000;
inline constexpr std::uint32_t kAbortUnknownCommand = 0x05040001;
inline constexpr std::uint32_t kAbortNoObject = 0x06020000;
inline constexpr std::uint32_t kAbortNoSubIndex = 0x06090011;
inline constexpr std::uint32_t kAbortDeviceState = 0x08000022;

// What an SDO abort code means, in the words of the CANopen application layer; empty
// for a code it does not define.
std::string_view AbortMeaning(std::uint32_t code);

} // namespace tessarel::device

#pragma once

#include "can/CanFrame.h"

#include <optional>
#include <string>
#include <string_view>

namespace tessarel::can {

// The serial-line adapters' ASCII protocol: every command and answer ends with a
// carriage return; an adapter answers a command it refuses with BEL.
inline constexpr char kSlcanEnd = '\r';
inline constexpr char kSlcanError = '\a';

// "t1238112233445566778\r" for a standard data frame, T for extended, r/R for remote.
std::string EncodeSlcanFrame(const CanFrame& frame);

// The frame a received line (without its carriage return) holds; nothing when the line
// is no well-formed frame.
std::optional<CanFrame> DecodeSlcanFrame(std::string_view line);

} // namespace tessarel::can

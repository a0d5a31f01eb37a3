#pragma once

#include "check/ValueNumber.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessarel::dcf {

// A number as a device configuration file writes it: decimal ("288"), hexadecimal
// after 0x or 0X ("0x120", "0X12a"), octal after a leading 0 ("0440"), or the node ID
// plus one number ("$NODEID+0x100", "0x100 + $NODEID"); any other sum ("0x100+0x21") is
// unreadable. A minus sign may stand before a lone number. Blanks around the text and
// around the '+' do not count.
check::ValueNumber ParseDcfNumber(std::string_view text, std::optional<std::int64_t> nodeId);

// The text as a reader that knows decimal digits only takes it, leading zeros and all:
// "010" is ten. Nothing for a text of anything but digits, or beyond the 64-bit range.
std::optional<std::int64_t> ReadAsDecimal(std::string_view text);

} // namespace tessarel::dcf

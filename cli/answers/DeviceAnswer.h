#pragma once

#include "check/ConfigurationCheck.h"
#include "cli/answers/JsonWriter.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tessarel::cli {

// "node 5", as the device's lines begin.
std::string NodeText(std::uint8_t nodeId);

// "vendor ID 0x000004D2, product code 0x00010203, revision 0x00020001, serial number
// 0x12345678", "unknown" for a part the device does not give.
std::string IdentityText(const check::DeviceIdentity& identity);

// The keys a device's JSON answer starts with: "interface" and "identity".
void WriteJsonDeviceHead(JsonWriter& json, std::string_view interface,
                         const check::DeviceIdentity& identity);

} // namespace tessarel::cli

/*
 * Builds the text and JSON that open a device's answer from its node number and identity. Each
 * identity part is an optional 32-bit value: it is written as hex text of width 8 when present,
 * and as "unknown" in text or null in JSON when absent.
 */
#include "cli/answers/DeviceAnswer.h"

#include "encoding/AsciiText.h"

#include <optional>

namespace tessarel::cli {
namespace {

std::string Part(std::string_view name, const std::optional<std::uint32_t>& value) {
    return std::string(name) + " " + (value ? HexText(*value, 8) : std::string("unknown"));
}

// Writes the key and then always a value, either a string or null, so the member is never left
// without a value.
void WriteJsonIdentityPart(JsonWriter& json, std::string_view key,
                           const std::optional<std::uint32_t>& value) {
    json.Key(key);
    if (value) {
        json.String(HexText(*value, 8));
    } else {
        json.Null();
    }
}

} // namespace

// nodeId is promoted to int, so 5 gives "node 5" and not a character.
std::string NodeText(std::uint8_t nodeId) {
    return "node " + std::to_string(nodeId);
}

std::string IdentityText(const check::DeviceIdentity& identity) {
    return Part("vendor ID", identity.vendorId) + ", " +
           Part("product code", identity.productCode) + ", " + Part("revision", identity.revision) +
           ", " + Part("serial number", identity.serialNumber);
}

void WriteJsonDeviceHead(JsonWriter& json, std::string_view interface,
                         const check::DeviceIdentity& identity) {
    json.Key("interface").String(interface);
    json.Key("identity").BeginObject();
    WriteJsonIdentityPart(json, "vendorId", identity.vendorId);
    WriteJsonIdentityPart(json, "productCode", identity.productCode);
    WriteJsonIdentityPart(json, "revision", identity.revision);
    WriteJsonIdentityPart(json, "serialNumber", identity.serialNumber);
    json.EndObject();
}

} // namespace tessarel::cli

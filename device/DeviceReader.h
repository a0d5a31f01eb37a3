#pragma once

#include "device/SdoClient.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace tessarel::device {

// What one sub-index of a live device holds: its bytes, or the abort code with which
// the device refused to give them.
struct DeviceValue {
    std::vector<std::uint8_t> bytes;
    std::optional<std::uint32_t> abortCode;
    std::string abortText; // "0x06090011 (sub-index does not exist)"

    bool Read() const { return !abortCode; }
    // The bytes as a little-endian number; nothing for more than eight of them.
    std::optional<std::uint64_t> Number() const;
};

// The device's identity object (0x1018); each part nothing where the device has none.
struct DeviceIdentity {
    std::optional<std::uint32_t> vendorId;
    std::optional<std::uint32_t> productCode;
    std::optional<std::uint32_t> revision;
    std::optional<std::uint32_t> serialNumber;
};

// Reads sub-indices of one node, each once: a second request for the same sub-index is
// answered from what the first read. A refusal is a value (an absent object is a
// finding, not a failure); no answer, a broken answer or a broken channel throws.
class DeviceReader {
public:
    explicit DeviceReader(SdoClient& client) : client_(client) {}

    const DeviceValue& Value(std::uint16_t index, std::uint8_t subIndex);
    // Whether the device has the object at all: false only for its "object does not
    // exist" answer to a read of the sub-index.
    bool HoldsObject(std::uint16_t index, std::uint8_t subIndex);
    DeviceIdentity Identity();
    // Forgets what was read of the sub-index, so the next Value asks the device again.
    void Forget(std::uint16_t index, std::uint8_t subIndex);

    SdoClient& Client() { return client_; }

private:
    SdoClient& client_;
    std::map<std::pair<std::uint16_t, std::uint8_t>, DeviceValue> values_;
};

} // namespace tessarel::device

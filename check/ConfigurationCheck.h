#pragma once

#include "check/EncoderObjects.h"
#include "check/Finding.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessarel::check {

// The stored value of a signature sub-index.
struct StoredSignature {
    std::optional<std::string> section; // as spelt in the file
    std::optional<std::string> text;    // ParameterValue, else DefaultValue
    std::optional<std::uint16_t> value; // when the text reads as a 16-bit number
};

struct SignatureCheck {
    const EncoderBlock* block = nullptr;
    bool absent = false;  // the source holds none of the block's objects
    bool foreign = false; // one of them is not declared as the encoder's
    StoredSignature stored;
    // Over the values as found; none when one of them cannot be put in the record.
    std::optional<std::uint16_t> computed;
    bool overRefusedValues = false; // computed over values the encoder refuses

    bool Matches() const { return !absent && !foreign && computed && stored.value == computed; }
};

// A value the check read, with the parameter it stands for.
struct ReadValue {
    std::int64_t value;
    std::string parameter;
};

// What the check found in the encoder's configuration, read from a file or a device.
// The device's identity object (0x1018); each part nothing where the source holds no
// 32-bit number for it.
struct DeviceIdentity {
    std::optional<std::uint32_t> vendorId;
    std::optional<std::uint32_t> productCode;
    std::optional<std::uint32_t> revision;
    std::optional<std::uint32_t> serialNumber;
};
inline constexpr std::uint16_t kIdentityObject = 0x1018;

struct ConfigurationCheck {
    DeviceIdentity identity;            // of the device the source is or configures
    std::optional<std::int64_t> nodeId; // the node ID that $NODEID stands for
    std::string commissioning;          // the section NodeID is read from, as spelt
    std::array<SignatureCheck, 4> signatures;
    std::vector<Finding> findings;
    std::vector<Finding> notes;
    // Every number read of the objects the signatures cover, the signatures included.
    std::map<ObjectAddress, ReadValue> values;

    // Every signature the source holds the objects of matches, and nothing was found.
    bool Clean() const;
    // The source holds none of the encoder's objects: nothing to check or sign.
    bool NoEncoder() const;
};

inline constexpr std::int64_t kLowestNodeId = 1;
inline constexpr std::int64_t kHighestNodeId = 127;
// "1 to 127", as messages and the usage say it.
inline std::string NodeIdRange() {
    return std::to_string(kLowestNodeId) + " to " + std::to_string(kHighestNodeId);
}

} // namespace tessarel::check

#pragma once

#include "check/ObjectAddress.h"
#include "signature/FieldRules.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tessarel::check {

// One signature of the encoder and the objects it covers; FieldsOfPage(page) says
// where in the configuration object each parameter stands.
struct EncoderBlock {
    int page;
    std::uint16_t configuration;  // communication or configuration object
    std::uint16_t mapping;        // the SRDO's mapping object; 0 where there is none
    ObjectAddress signature;      // where the signature is stored
    std::string_view description; // "SRDO 1 signature", the name of an added section
};

// The four signatures in page order.
std::span<const EncoderBlock> EncoderBlocks();

// Whether the index is one of the objects read for a signature.
bool IsEncoderObject(std::uint16_t index);

// The device profile that the low 16 bits of the encoder's device type (0x1000) name;
// objects from 0x6000 to 0x9FFF are the profile's.
inline constexpr std::uint16_t kEncoderProfile = 406;
constexpr bool IsProfileObject(std::uint16_t index) {
    return index >= 0x6000 && index <= 0x9FFF;
}

// SRDO N's communication object is 0x1301 + N - 1, its mapping 0x1381 + N - 1.
inline constexpr std::uint16_t kFirstSrdoCommunication = 0x1301;
inline constexpr std::uint16_t kFirstSrdoMapping = 0x1381;
inline constexpr std::uint16_t kHighestSrdo = 64;

// The size in bytes of the value declared at the sub-index: UNSIGNED8, 16 or 32, as
// every SRDO's objects lay them out (UNSIGNED16 for a signature, UNSIGNED32 for a mapping
// entry), as wide as its place in the signature record for the encoder's own objects,
// and of the device type, the identity and 0x13FE read beside them; nothing for any
// other sub-index.
std::optional<std::size_t> DeclaredSize(std::uint16_t index, std::uint8_t subIndex);

// "UNSIGNED8", "UNSIGNED16", "UNSIGNED32": the unsigned type of that many bytes.
std::string_view UnsignedTypeName(std::size_t bytes);

// The name of one of the encoder's objects, as a sentence uses it: "safety position
// configuration"; empty for another index.
std::string_view ObjectName(std::uint16_t index);

} // namespace tessarel::check

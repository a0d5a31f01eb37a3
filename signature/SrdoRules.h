#pragma once

#include "signature/FieldRules.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tessarel {

// What a device checks across fields and objects before it starts an SRDO, beyond each
// field's accepted values. The window applies none of them (it computes what it is
// given); the command line warns, the checks of a file or a device report them.

// An SRDO sends its data on COB-ID 1 and the inverted data on the identifier after it.
constexpr std::int64_t PairedCobId2(std::int64_t cobId1) {
    return cobId1 + 1;
}

// An SRDO whose information direction is 0 is not in use and sends nothing.
constexpr bool SrdoInUse(std::int64_t direction) {
    return direction != 0;
}

// Sub-index 4 of an SRDO's communication object; the only transmission type it takes.
inline constexpr std::uint8_t kSrdoTransmissionTypeSubIndex = 4;
inline constexpr std::int64_t kSrdoTransmissionType = 254;

// The device starts its SRDOs only once this value stands in 0x13FE, written after the
// signatures; signing a file leaves it alone.
inline constexpr std::uint16_t kConfigurationValidObject = 0x13FE;
inline constexpr std::int64_t kConfigurationValid = 0xA5;

// The place of a parameter of the page in FieldsOfPage(page); nothing where it has none.
constexpr std::optional<std::size_t> FieldPosition(int page, std::string_view parameter) {
    const std::span<const FieldRule> rules = FieldsOfPage(page);
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (rules[i].parameter == parameter) {
            return i;
        }
    }
    return std::nullopt;
}

constexpr bool IsSrdoPage(int page) {
    return page == Srdo1Page || page == Srdo2Page;
}

// An object of another service whose COB-ID an SRDO must not take.
struct CobIdObject {
    std::uint16_t index;
    std::optional<std::uint8_t> subIndex; // where the COB-ID stands; none for a variable
    std::string_view service;             // "PDO", "EMCY"
    bool validBit;                        // bit 31 set: the object sends nothing
};

// The object at the index that holds another service's COB-ID: a PDO's communication
// parameter (0x1400 to 0x15FF, 0x1800 to 0x19FF, sub-index 1), EMCY 0x1014, SYNC 0x1005,
// TIME 0x1012. Nothing for any other index.
constexpr std::optional<CobIdObject> CobIdObjectAt(std::uint16_t index) {
    if ((index >= 0x1400 && index <= 0x15FF) || (index >= 0x1800 && index <= 0x19FF)) {
        return CobIdObject{index, std::uint8_t{1}, "PDO", true};
    }
    switch (index) {
    case 0x1014:
        return CobIdObject{index, std::nullopt, "EMCY", true};
    case 0x1005:
        return CobIdObject{index, std::nullopt, "SYNC", false};
    case 0x1012:
        return CobIdObject{index, std::nullopt, "TIME", false};
    default:
        return std::nullopt;
    }
}

// The 11-bit identifier that an object's COB-ID entry puts on the bus; nothing where the
// entry says the object sends nothing or uses a 29-bit identifier.
constexpr std::optional<std::int64_t> IdentifierOnTheBus(const CobIdObject& object,
                                                         std::int64_t entry) {
    constexpr std::int64_t kNotValid = std::int64_t{1} << 31;
    constexpr std::int64_t kExtendedFrame = std::int64_t{1} << 29;
    if (!FitsIn(entry, 4) || (object.validBit && (entry & kNotValid) != 0) ||
        (entry & kExtendedFrame) != 0) {
        return std::nullopt;
    }
    return entry & 0x7FF;
}

} // namespace tessarel

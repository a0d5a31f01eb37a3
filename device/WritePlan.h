#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tessarel::device {

// Why a value is written.
enum class WritePurpose {
    Configuration,  // the value the configuration is to hold
    SrdoInvalid,    // information direction 0: the SRDO sends nothing while it changes
    MappingCleared, // no mapped objects, so that the entries may change
    Signature,
    ValidFlag, // 0xA5 into 0x13FE
    Save,      // "save" into 0x1010 sub 1
};

// One value to write into the device, in the object's own width.
struct DeviceWrite {
    std::uint16_t index;
    std::uint8_t subIndex;
    std::uint32_t value;
    std::size_t width;                 // 1, 2 or 4 bytes
    std::optional<std::uint32_t> held; // what the device holds before, where it was read
    WritePurpose purpose;

    // Reading 0x1010 gives what the device can store, not the command; every other
    // value is read again and compared after the write.
    bool ReadBack() const { return purpose != WritePurpose::Save; }
};

inline constexpr std::uint16_t kValidFlagIndex = 0x13FE;
inline constexpr std::uint8_t kValidFlag = 0xA5;
inline constexpr std::uint16_t kStoreIndex = 0x1010;
inline constexpr std::uint32_t kSaveCommand = 0x65766173; // "save", least significant first

inline constexpr std::uint8_t kSrdoDirectionSubIndex = 1;

// A value the configuration is to hold, beside what the device holds.
struct ConfigurationValue {
    std::uint16_t index;
    std::uint8_t subIndex;
    std::uint32_t value;
    std::size_t width;
    std::optional<std::uint32_t> held; // nothing where the device did not give it

    bool Differs() const { return held != value; }
};

struct SignatureToStore {
    std::uint16_t index;
    std::uint8_t subIndex;
    std::uint16_t computed;
    std::optional<std::uint16_t> held;
};

// What the device is to hold once written: every value the signatures cover (the SRDOs'
// communication and mapping objects and any other configuration object), the
// signatures over them, and whether it is to be saved.
struct ConfigurationToStore {
    std::vector<ConfigurationValue> values;
    std::vector<SignatureToStore> signatures;
    std::optional<std::uint32_t> validFlag; // what 0x13FE holds, where it was read
    bool save = false;
};

// The writes that make the device hold the configuration, in an order a device accepts
// and that never lets two SRDOs in use share an identifier: every SRDO whose values
// differ is first made invalid (information direction 0); then their values, a
// mapping cleared (sub-index 0 to 0) before its entries and counted again after them;
// then the other objects' values; then each changed SRDO's direction; then each
// signature that differs, the valid flag (0xA5 into 0x13FE) when anything was written
// or it is not set, and with save the command that stores it all. Only the values that
// differ are written; the save is written whenever it is asked for.
std::vector<DeviceWrite> PlanWrites(const ConfigurationToStore& configuration);

} // namespace tessarel::device

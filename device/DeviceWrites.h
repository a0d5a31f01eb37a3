#pragma once

#include "device/SdoClient.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessarel::device {

// One value to write into the device, in the object's own width.
struct DeviceWrite {
    std::uint16_t index;
    std::uint8_t subIndex;
    std::uint32_t value;
    std::size_t width;                 // 1, 2 or 4 bytes
    std::optional<std::uint32_t> held; // what the device holds before, where it was read
    bool readBack;                     // read again and compared after the write
};

// The writes that make the configuration valid: each signature that differs from
// what the device holds, then the valid flag (0xA5 into 0x13FE) when a signature was
// written or the flag is not set, then with save the command that stores it all
// ("save" into 0x1010 sub 1). Empty when nothing differs.
struct SignatureToStore {
    std::uint16_t index;
    std::uint8_t subIndex;
    std::uint16_t computed;
    std::optional<std::uint16_t> held;
};
std::vector<DeviceWrite> PlanWrites(const std::vector<SignatureToStore>& signatures,
                                    std::optional<std::uint32_t> validFlag, bool save);

inline constexpr std::uint16_t kValidFlagIndex = 0x13FE;
inline constexpr std::uint8_t kValidFlag = 0xA5;
inline constexpr std::uint16_t kStoreIndex = 0x1010;
inline constexpr std::uint32_t kSaveCommand = 0x65766173; // "save", least significant first

// How a run of writes ended.
struct WritesDone {
    std::vector<DeviceWrite> written;  // in order, each confirmed (and read back where asked)
    std::optional<DeviceWrite> failed; // the write that failed, where one did
    std::string failure;               // why
    bool interrupted = false;          // stopped before the next write on request
};

// Writes in order and stops at the first failure: an abort, no answer, a read-back that
// differs. stop is asked before each write; true ends the run there. confirmed hears of each
// write as soon as it is confirmed.
WritesDone WriteInOrder(SdoClient& client, const std::vector<DeviceWrite>& writes,
                        const std::function<bool()>& stop,
                        const std::function<void(const DeviceWrite&)>& confirmed);

} // namespace tessarel::device

#pragma once

#include "can/Bitrate.h"
#include "can/ChannelAddress.h"
#include "cli/answers/Output.h"
#include "cli/options/Options.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace tessarel::cli {

// device check or device sign, as the command line asks for it.
struct DeviceRequest {
    bool sign = false;
    can::ChannelAddress address;
    std::uint8_t nodeId = 0;
    std::optional<can::Bitrate> bitrate; // a serial-line adapter's; never guessed
    std::chrono::milliseconds timeout{1000};
    std::optional<std::string> against; // check: the file to compare each value with
    bool save = false;                  // sign: also "save" into 0x1010 sub 1
    bool yes = false;                   // sign: write without asking
    bool json = false;
};

// The request the options make; throws UsageError where they make none.
DeviceRequest ParseDeviceRequest(const Options& options);

// Reads and checks the node and, for sign, writes what the check computed, to out.
// Returns the exit status: as check and sign on a file, 2 also for a device that does
// not answer or answers wrongly and for a write that failed.
int RunDeviceCommand(const DeviceRequest& request, Output& out);

} // namespace tessarel::cli

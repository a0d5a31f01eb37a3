#pragma once

#include "can/Bitrate.h"
#include "can/ChannelAddress.h"
#include "cli/answers/Output.h"
#include "cli/options/Options.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace tessarel::cli {

// device check, device sign or device write, as the command line asks for it.
struct DeviceRequest {
    Command command = Command::DeviceCheck;
    can::ChannelAddress address;
    std::uint8_t nodeId = 0;
    std::optional<can::Bitrate> bitrate; // a serial-line adapter's; never guessed
    std::chrono::milliseconds timeout{1000};
    // check and sign: the file to compare each value with (--against); write: the one
    // to write.
    std::optional<std::string> file;
    bool save = false;  // sign, write: also "save" into 0x1010 sub 1
    bool yes = false;   // sign, write: write without asking
    bool json = false;  // the report or the account as one JSON object
    bool trace = false; // every frame on standard error
};

// The request the options make; throws UsageError where they make none. A command
// that writes needs --yes where standardInput is no terminal to ask on.
DeviceRequest ParseDeviceRequest(const Options& options, std::FILE* standardInput);

// Reads and checks the node and, for sign and write, writes what the check computed
// (and the file holds), asking on standardInput first. Returns the exit status: as
// check and sign on a file, 2 also for a device that does not answer or answers
// wrongly, for a write that failed and for a run stopped by a signal.
int RunDeviceCommand(const DeviceRequest& request, std::FILE* standardInput, Output& out);

} // namespace tessarel::cli

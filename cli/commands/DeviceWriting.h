#pragma once

#include "check/ConfigurationCheck.h"
#include "cli/answers/Output.h"
#include "cli/commands/DeviceCommand.h"
#include "device/DeviceReader.h"

#include <cstdio>

namespace tessarel::cli {

// A node read and checked on an open channel, for the commands that write to it.
struct DeviceSession {
    const DeviceRequest& request;
    device::DeviceReader& reader;
    const check::ConfigurationCheck& device; // the node's check, compared with the file
    const check::ConfigurationCheck* file;   // the file's, where one was given
    std::FILE* in;                           // where the answer to the question comes from
    Output& out;
};

// device sign: each signature that differs, the valid flag and, asked for, the save.
int SignDevice(const DeviceSession& session);

// device write: every value of the file that the node holds otherwise, then as sign.
// The file was checked clean and names this node; the node must be the device the
// file configures.
int WriteDevice(const DeviceSession& session);

} // namespace tessarel::cli

#pragma once

#include "cli/answers/JsonWriter.h"
#include "device/DeviceWrites.h"

#include <span>
#include <string>

namespace tessarel::cli {

// "0x13FF sub 1"; the valid flag, a plain variable, as "0x13FE".
std::string WriteTarget(const device::DeviceWrite& write);

// One line of the plan: "0x1301 sub 5 = 0x121 (device holds 0x101)". plan is the whole
// plan the write stands in, so that a value written twice says why.
std::string PlannedWriteText(const device::DeviceWrite& write,
                             std::span<const device::DeviceWrite> plan);

// How the write ended: "0x13FF sub 1 written and read back", "0x13FE not written", ...
std::string OutcomeText(const device::WriteOutcome& outcome);

// What the run did, as the closing message ends: "nothing was written", or "of the 3
// planned writes: 1 written, 1 may have been written, 1 not written".
std::string WritesSummary(const device::WritesDone& done);

// Whether the run stopped part way and left 0x13FE holding 0xA5 beside values it may
// have changed: the device then refuses its configuration at its next start.
bool ValidFlagLeftSet(const device::WritesDone& done);

// The planned writes with their outcomes, as a JSON array.
void WriteJsonWrites(JsonWriter& json, const device::WritesDone& done);

} // namespace tessarel::cli

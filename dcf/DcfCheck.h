#pragma once

#include "check/ConfigurationCheck.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessarel::dcf {

// Reads the encoder's objects from the text of a device configuration file, checks
// their declarations and each value against the encoder's accepted values and computes
// the signatures. nodeId comes from the command line and stands for $NODEID in the place
// of the file's own NodeID.
check::ConfigurationCheck CheckDcf(std::string_view text, std::optional<std::int64_t> nodeId);

} // namespace tessarel::dcf

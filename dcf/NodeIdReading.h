#pragma once

#include "check/ConfigurationCheck.h"
#include "dcf/DcfSections.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tessarel::dcf {

// What the file says of the node ID that $NODEID stands for, where it matters: the
// findings here count only where a value for the encoder holds $NODEID.
struct NodeIdReading {
    std::optional<check::Finding> bad; // a NodeID that is no node ID
    // Where readers may take another node ID: [DeviceComissioning] or NodeID twice, or
    // both spellings of the section with different node IDs.
    std::vector<check::Finding> twoWays;
};

// The node ID that $NODEID stands for: the command line's (with a note where the file
// holds another), else NodeID of [DeviceComissioning], else of [DeviceCommissioning] as
// some tools spell it; into check, with the section it is read from.
NodeIdReading ResolveNodeId(const DcfSections& sections, std::optional<std::int64_t> given,
                            check::ConfigurationCheck& check);

} // namespace tessarel::dcf

#pragma once

#include <string>

namespace tessarel {

// The system's words for an errno value: "Permission denied".
std::string SystemReason(int error);

} // namespace tessarel

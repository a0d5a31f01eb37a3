#pragma once

#include <optional>
#include <string>

namespace tessarel {

// Copies what a file's mode bits do not hold onto its replacement: the access control
// list (system.posix_acl_access) and the user's extended attributes (user.*). Without the
// list, the mode alone would hand the owning group the rights of the list's mask.
// nullopt when done, or nothing was there to copy; else why one could not be kept.
std::optional<std::string> CopyKeptAttributes(const std::string& from, int to);

} // namespace tessarel

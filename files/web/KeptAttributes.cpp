#include "files/posix/KeptAttributes.h"

namespace tessarel {

// The page's files live in its memory and hold no access lists or extended attributes.
std::optional<std::string> CopyKeptAttributes(const std::string&, int) {
    return std::nullopt;
}

} // namespace tessarel

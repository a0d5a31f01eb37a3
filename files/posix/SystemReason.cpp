#include "files/posix/SystemReason.h"

#include <cstring>

namespace tessarel {

std::string SystemReason(int error) {
    char buffer[256];
    // The GNU strerror_r returns its text, which need not be in the buffer.
    return ::strerror_r(error, buffer, sizeof buffer);
}

} // namespace tessarel

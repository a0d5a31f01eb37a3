#include "files/posix/SystemReason.h"

#include <cstring>

namespace tessarel {

namespace {

// The GNU strerror_r returns its text, which need not be in the buffer; the POSIX one
// (musl's, in the browser build) fills the buffer and returns 0.
[[maybe_unused]] const char* ReasonText(const char* text, const char* /*buffer*/) {
    return text;
}
[[maybe_unused]] const char* ReasonText(int failed, const char* buffer) {
    return failed == 0 ? buffer : "unknown error";
}

} // namespace

std::string SystemReason(int error) {
    char buffer[256] = {};
    return ReasonText(::strerror_r(error, buffer, sizeof buffer), buffer);
}

} // namespace tessarel

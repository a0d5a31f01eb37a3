/*
 * Reads a signed decimal into a 32-bit integer by building the magnitude in 64 bits, then applying
 * the sign and checking the range.
 */
#include "ini/IniInteger.h"

#include <algorithm>
#include <limits>

namespace tessarel {

std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A lone sign, or nothing at all, is refused.
    if (text.empty()) {
        return std::nullopt;
    }
    // One more than the largest magnitude (that of the minimum) marks "too large".
    constexpr std::int64_t kBeyond = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 2;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // Clamping at kBeyond keeps the sum within 64 bits for any number of digits, since
        // 2147483649 * 10 + 9 still fits. A clamped magnitude then fails the range test with
        // either sign.
        magnitude = std::min(magnitude * 10 + (c - '0'), kBeyond);
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace tessarel

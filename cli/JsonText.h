#pragma once

#include <string>
#include <string_view>

namespace tessarel::cli {

// Appends text as a JSON string literal, quotes included: control characters are
// escaped and malformed UTF-8 becomes U+FFFD, so the output is always valid JSON
// and never carries raw terminal control sequences.
void AppendJsonString(std::string& out, std::string_view text);

} // namespace tessarel::cli

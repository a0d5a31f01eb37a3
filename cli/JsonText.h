#pragma once

#include <string>
#include <string_view>

namespace tessarel::cli {

// Appends text as a JSON string literal, quotes included: control characters are
// escaped and malformed UTF-8 becomes U+FFFD, so the output is always valid JSON
// and never carries raw terminal control sequences.
// With Escaped, characters that show as nothing or as a blank that is none (zero widths,
// direction marks, the byte-order mark, spaces other than the ASCII one) are escaped too,
// so a message tells "srdo1" from "srdo\u200B1".
enum class InvisibleCharacters { AsTheyAre, Escaped };
void AppendJsonString(std::string& out, std::string_view text,
                      InvisibleCharacters invisible = InvisibleCharacters::AsTheyAre);

} // namespace tessarel::cli

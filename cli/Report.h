#pragma once

#include "cli/CalculationRequest.h"
#include "signature/CalculationPass.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessarel::cli {

// A text as typed where that is unambiguous, else quoted and escaped, cut when very long.
std::string ShownText(std::string_view text);

// A word of the user's in a usage message: 'word' where it is plain to see, else as
// ShownText shows it (quoted and escaped, so no control byte reaches the terminal).
std::string QuotedWord(std::string_view word);

// "cob-id1: 0x120 is not accepted: odd values from 0x101 to 0x17F"
void AppendRefusalMessage(std::string& out, const FieldRule& rule, std::string_view text);

// "0x250D 9485", and with the record a second line of its bytes in hexadecimal.
void AppendPlainResult(std::string& out, const PassResult& result, bool withRecord);

// One JSON object on one line; line is the batch file's line number, if any.
void AppendJsonResult(std::string& out, const CalculationRequest& request, const PassResult& result,
                      std::optional<std::size_t> line);

} // namespace tessarel::cli

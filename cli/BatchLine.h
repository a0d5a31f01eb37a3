#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel::cli {

// Splits one line of a batch file into words at blanks and tabs. A double quote
// opens and closes a quoted run that may hold blanks; inside it \" and \\ stand for
// " and \. Returns no value for a line to skip (blank, or starting with '#' after
// leading blanks); throws UsageError for an unterminated quote.
std::optional<std::vector<std::string>> SplitBatchLine(std::string_view line);

} // namespace tessarel::cli

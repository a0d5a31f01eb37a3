#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace tessarel::cli {

// Splits one line of a batch file into words at blanks and tabs. A double quote
// opens and closes a quoted run that may hold blanks; inside it \" and \\ stand for
// " and \. The words are views into line, whose quoted runs are rewritten in place.
// Returns false for a line to skip (blank, or starting with '#' after leading
// blanks); throws UsageError for an unterminated quote.
bool SplitBatchLine(std::span<char> line, std::vector<std::string_view>& words);

} // namespace tessarel::cli

#pragma once

#include "cli/request/CalculationRequest.h"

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

// One line of a batch read as a calculation, as ParseCalculation reads the words that
// SplitBatchLine splits it into, with the same errors (an unterminated quote first), in
// one pass over the line. Returns false for a line to skip. The request's texts are views
// into line.
bool ReadBatchCalculation(std::span<char> line, CalculationRequest& request);

} // namespace tessarel::cli

#pragma once

#include "cli/answers/Output.h"
#include "cli/batch/ByteSource.h"
#include "cli/options/Options.h"
#include "cli/request/CalculationRequest.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace tessarel::cli {

// One calculation: its result to out, refusals (errors, or warnings with
// --substitute) to its diagnostics, naming the batch line if there is one. Returns kDone or
// kRefused. line is the batch line's number as text, empty for a calculation of its own.
int RunCalculation(const CalculationRequest& request, const Options& options, Output& out,
                   std::string_view line);

// The longest batch line read; a longer one ends the batch.
inline constexpr std::size_t kBatchLineLimit = std::size_t{1} << 20;

// One calculation per line of in (or of decoded, where in's bytes are decoded on their
// way), named name in messages; returns the worst status seen. Stops at the first answer
// that cannot be written.
int RunBatch(std::FILE* in, ByteSource* decoded, std::string_view name, const Options& options,
             Output& out);

} // namespace tessarel::cli

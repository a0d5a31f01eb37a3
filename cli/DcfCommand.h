#pragma once

#include "cli/Options.h"
#include "cli/Runner.h"

#include <cstdio>

namespace tessarel::cli {

// check or sign, as options.words[0] says, on the file options.words[1]: the report or
// what was written to out, errors to err. Returns the exit status. Throws UsageError
// for a --node-id that is no node ID.
int RunDcfCommand(const Options& options, Output& out, std::FILE* err);

} // namespace tessarel::cli

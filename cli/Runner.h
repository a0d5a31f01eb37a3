#pragma once

#include "cli/CalculationRequest.h"
#include "cli/Options.h"

#include <cstdio>
#include <optional>
#include <string>

namespace tessarel::cli {

enum ExitStatus : int { kDone = 0, kRefused = 1, kBadUsage = 2, kNoEncoder = 3 };

// Buffers standard output; flushes per line when it is a terminal.
class Output {
public:
    explicit Output(std::FILE* file);
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    std::string& Buffer() { return buffer_; }
    void Commit(); // the buffer ends a whole calculation's output
    void Flush();

private:
    std::FILE* file_;
    bool interactive_;
    std::string buffer_;
};

// One calculation: its result to out, refusals (errors, or warnings with
// --substitute) to err, naming the batch line if there is one. Returns kDone or
// kRefused.
int RunCalculation(const CalculationRequest& request, const Options& options, Output& out,
                   std::FILE* err, std::optional<std::size_t> line);

// One calculation per line of in; returns the worst status seen.
int RunBatch(std::FILE* in, const Options& options, Output& out, std::FILE* err);

} // namespace tessarel::cli

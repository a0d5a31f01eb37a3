#include "cli/Runner.h"

#include "cli/BatchLine.h"
#include "cli/Report.h"

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace tessarel::cli {
namespace {

constexpr std::size_t kFlushThreshold = 1 << 16;

std::string Where(std::optional<std::size_t> line) {
    return line ? "line " + std::to_string(*line) + ": " : "";
}

void Say(std::FILE* err, const std::string& message) {
    std::fputs(("tessarel-signature: " + message + "\n").c_str(), err);
}

// Reads one line without its line end; false at the end of the input.
bool ReadLine(std::FILE* in, std::string& line) {
    line.clear();
    int c = 0;
    while ((c = std::getc(in)) != EOF && c != '\n') {
        line.push_back(static_cast<char>(c));
    }
    return c != EOF || !line.empty();
}

} // namespace

Output::Output(std::FILE* file) : file_(file), interactive_(isatty(fileno(file)) != 0) {}

Output::~Output() {
    Flush();
}

void Output::Commit() {
    if (interactive_ || buffer_.size() >= kFlushThreshold) {
        Flush();
    }
}

void Output::Flush() {
    std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
    std::fflush(file_);
    buffer_.clear();
}

int RunCalculation(const CalculationRequest& request, const Options& options, Output& out,
                   std::FILE* err, std::optional<std::size_t> line) {
    const std::span<const FieldRule> rules = request.Rules();
    const PassResult result = Calculate(request);
    bool refused = false;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (!result.fields[i].refused) {
            continue;
        }
        refused = true;
        const std::string message = RefusalMessage(rules[i], request.texts[i]);
        const std::string where = Where(line);
        Say(err, options.substitute ? "warning: " + where + message + "; " +
                                          std::string(rules[i].resetText) + " is used instead"
                                    : where + message);
    }
    if (refused && !options.substitute) {
        return kRefused;
    }
    if (options.json) {
        AppendJsonResult(out.Buffer(), request, result, line);
    } else {
        AppendPlainResult(out.Buffer(), result, options.record);
    }
    out.Commit();
    return kDone;
}

int RunBatch(std::FILE* in, const Options& options, Output& out, std::FILE* err) {
    int worst = kDone;
    std::string text;
    std::vector<std::string_view> words;
    for (std::size_t number = 1; ReadLine(in, text); ++number) {
        try {
            const auto split = SplitBatchLine(text);
            if (!split) {
                continue;
            }
            words.assign(split->begin(), split->end());
            const CalculationRequest request = ParseCalculation(words);
            worst = std::max(worst, RunCalculation(request, options, out, err, number));
        } catch (const UsageError& error) {
            Say(err, Where(number) + error.what());
            worst = kBadUsage;
        }
    }
    if (std::ferror(in)) {
        Say(err, "reading the batch input failed");
        worst = kBadUsage;
    }
    return worst;
}

} // namespace tessarel::cli

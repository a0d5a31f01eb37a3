#include "cli/Runner.h"

#include "cli/BatchLine.h"
#include "cli/Report.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace tessarel::cli {
namespace {

std::string Where(std::optional<std::size_t> line) {
    return line ? "line " + std::to_string(*line) + ": " : "";
}

enum class LineRead { Line, End, TooLong };

// Reads one line without its line end, keeping no more than kBatchLineLimit bytes.
LineRead ReadLine(std::FILE* in, std::string& line) {
    line.clear();
    int c = 0;
    while ((c = std::getc(in)) != EOF && c != '\n') {
        if (line.size() == kBatchLineLimit) {
            return LineRead::TooLong;
        }
        line.push_back(static_cast<char>(c));
    }
    return c != EOF || !line.empty() ? LineRead::Line : LineRead::End;
}

bool IsRegularFile(std::FILE* file) {
    struct stat status {};
    return ::fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

int RunCalculation(const CalculationRequest& request, const Options& options, Output& out,
                   std::optional<std::size_t> line) {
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
        out.Say(options.Has(Option::Substitute)
                    ? "warning: " + where + message + "; " + std::string(rules[i].resetText) +
                          " is used instead"
                    : where + message);
    }
    if (refused && !options.Has(Option::Substitute)) {
        return kRefused;
    }
    if (const std::optional<std::string> warning = CobIdPairWarning(request.page, result)) {
        out.Say("warning: " + Where(line) + *warning);
    }
    if (options.Has(Option::Json)) {
        AppendJsonResult(out.Buffer(), request, result, line);
    } else {
        AppendPlainResult(out.Buffer(), result, options.Has(Option::Record));
    }
    out.Commit();
    return kDone;
}

int RunBatch(std::FILE* in, std::string_view name, const Options& options, Output& out) {
    if (!IsRegularFile(in)) {
        out.AnswerEachLine();
    }
    int worst = kDone;
    std::string text;
    std::vector<std::string_view> words;
    for (std::size_t number = 1; !out.Failed(); ++number) {
        const LineRead read = ReadLine(in, text);
        if (read == LineRead::End) {
            break;
        }
        if (read == LineRead::TooLong) {
            out.Say(Where(number) + "longer than " + std::to_string(kBatchLineLimit) +
                    " bytes; the batch ends here");
            return kBadUsage;
        }
        try {
            const auto split = SplitBatchLine(text);
            if (!split) {
                continue;
            }
            words.assign(split->begin(), split->end());
            const CalculationRequest request = ParseCalculation(words);
            worst = std::max(worst, RunCalculation(request, options, out, number));
        } catch (const UsageError& error) {
            out.Say(Where(number) + error.what());
            worst = kBadUsage;
        }
    }
    if (std::ferror(in)) {
        out.Say(CannotRead(name, std::strerror(errno)));
        worst = kBadUsage;
    }
    return worst;
}

} // namespace tessarel::cli

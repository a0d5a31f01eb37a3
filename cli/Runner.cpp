/*
 * Runs one calculation, or a batch of them, and writes answers and messages to Output.
 * RunCalculation reports each refused field. Without --substitute it stops there with kRefused;
 * otherwise it warns of an unpaired COB-ID pair, then buffers the result as JSON or plain text and
 * commits it. RunBatch feeds each calculation line to RunCalculation with its line number and
 * returns the highest status any line produced.
 */
#include "cli/Runner.h"

#include "cli/BatchLine.h"
#include "cli/LineReader.h"
#include "cli/Report.h"
#include "cli/StringTail.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <sys/stat.h>

namespace tessarel::cli {
namespace {

// "line 12: " in a batch, nothing for a calculation of its own.
void AppendWhere(std::string& out, std::optional<std::size_t> line) {
    if (line) {
        std::array<char, 32> where{'l', 'i', 'n', 'e', ' '};
        char* end = std::to_chars(where.data() + 5, where.data() + where.size(), *line).ptr;
        *end++ = ':';
        *end++ = ' ';
        out.append(where.data(), end);
    }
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
        std::string& message = out.BeginSaying();
        if (options.Has(Option::Substitute)) {
            message += "warning: ";
        }
        AppendWhere(message, line);
        AppendRefusalMessage(message, rules[i], request.texts[i]);
        if (options.Has(Option::Substitute)) {
            constexpr std::string_view kUsedInstead = " is used instead";
            StringTail instead(message, 2 + rules[i].resetText.size() + kUsedInstead.size());
            instead.Put("; ");
            instead.Put(rules[i].resetText);
            instead.Put(kUsedInstead);
        }
        out.EndSaying();
    }
    // Every refused field has been reported by now. Without --substitute the calculation ends with
    // no result and no COB-ID warning.
    if (refused && !options.Has(Option::Substitute)) {
        return kRefused;
    }
    if (const std::optional<CobIdPair> unpaired = UnpairedCobIds(request.page, result)) {
        std::string& message = out.BeginSaying();
        message += "warning: ";
        AppendWhere(message, line);
        AppendCobIdPairWarning(message, *unpaired);
        out.EndSaying();
    }
    if (options.Has(Option::Json)) {
        AppendJsonResult(out.Buffer(), request, result, line);
    } else {
        AppendPlainResult(out.Buffer(), result, options.Has(Option::Record));
    }
    out.Commit();
    return kDone;
}

int RunBatch(std::FILE* in, ByteSource* decoded, std::string_view name, const Options& options,
             Output& out) {
    if (IsRegularFile(in)) {
        out.GatherMessages();
    } else {
        out.AnswerEachLine();
    }
    // std::max keeps the worst status because kDone < kRefused < kBadUsage.
    int worst = kDone;
    LineReader reader(in, kBatchLineLimit, decoded);
    std::span<char> line;
    CalculationRequest request;
    // The number counts every line read, including lines with no calculation, so messages name the
    // input's own line. The loop also stops once out has failed.
    for (std::size_t number = 1; !out.Failed(); ++number) {
        const LineReader::Read read = reader.Next(line);
        if (read == LineReader::Read::End) {
            break;
        }
        if (read == LineReader::Read::TooLong) {
            std::string& message = out.BeginSaying();
            AppendWhere(message, number);
            message += "longer than ";
            message += std::to_string(kBatchLineLimit);
            message += " bytes; the batch ends here";
            out.EndSaying();
            // An over-long line ends the whole batch at once, skipping the read-error check below.
            return kBadUsage;
        }
        try {
            if (!ReadBatchCalculation(line, request)) {
                continue;
            }
            worst = std::max(worst, RunCalculation(request, options, out, number));
        } catch (const UsageError& error) {
            std::string& message = out.BeginSaying();
            AppendWhere(message, number);
            message += error.what();
            out.EndSaying();
            // A line that is not a valid calculation is reported, and the batch goes on with the
            // next line.
            worst = kBadUsage;
        }
    }
    // Read errors are checked only after the loop, so lines read before the error keep their
    // answers.
    if (reader.Error() != 0) {
        out.Say(CannotRead(name, std::strerror(reader.Error())));
        worst = kBadUsage;
    }
    return worst;
}

} // namespace tessarel::cli

/*
 * Runs one calculation, or a batch of them, and sends its messages and answers through Output.
 * RunCalculation computes a request and reports refused fields and unpaired COB-IDs ahead of the
 * answer. It then either stops with kRefused, or writes the answer as JSON or plain text and
 * commits it. RunBatch reads lines with LineReader into one reused CalculationRequest, runs each,
 * tags messages with the line's number and returns the highest status met.
 */
#include "cli/commands/CalculationCommand.h"

#include "cli/answers/CalculationAnswer.h"
#include "cli/answers/TextBuffer.h"
#include "cli/batch/BatchLine.h"
#include "cli/batch/LineReader.h"
#include "cli/messages/ExitStatus.h"
#include "cli/messages/ShownText.h"
#include "encoding/DecimalText.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace tessarel::cli {
namespace {

constexpr std::string_view kWarning = "warning: ";
// "line " and the number's text and ": ".
constexpr std::size_t kMostWhereBytes = 7 + kMostDecimalBytes;

// "line 12: " in a batch, nothing for a calculation of its own.
char* PutWhere(std::string_view line, char* at) {
    // An empty line number, as a calculation of its own passes, writes nothing, so one head format
    // serves both.
    if (!line.empty()) {
        std::memcpy(at, "line ", 5);
        at = PutText(at + 5, line);
        std::memcpy(at, ": ", 2);
        at += 2;
    }
    return at;
}

void AppendWhere(std::string& out, std::string_view line) {
    AppendThroughRoom(out, kMostWhereBytes, [&](char* at) { return PutWhere(line, at); });
}

// What each message of a calculation starts with: "tessarel-signature: warning: line 12: ",
// made once for all of them; an error leaves "warning: " out.
class MessageHead {
public:
    MessageHead(bool warning, std::string_view line) {
        char* at = text_.data();
        std::memcpy(at, Output::kMessageStart.data(), Output::kMessageStart.size());
        at += Output::kMessageStart.size();
        if (warning) {
            std::memcpy(at, kWarning.data(), kWarning.size());
            at += kWarning.size();
        }
        size_ = static_cast<std::size_t>(PutWhere(line, at) - text_.data());
    }

    std::string_view Text() const { return {text_.data(), size_}; }

private:
    // Sized for the longest head: the message start, "warning: " and a where text of the most
    // digits.
    std::array<char, Output::kMessageStart.size() + kWarning.size() + kMostWhereBytes> text_;
    std::size_t size_;
};

bool IsRegularFile(std::FILE* file) {
    struct stat status {};
    return ::fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

int RunCalculation(const CalculationRequest& request, const Options& options, Output& out,
                   std::string_view line) {
    const PassResult result = Calculate(request);
    const std::span<const FieldRule> rules = request.Rules();
    // Only the first rules.size() outcomes belong to this request. fields, rules and request.texts
    // then pair up by index.
    const std::span<const FieldOutcome> fields = std::span(result.fields).first(rules.size());
    // Each looked at, rather than up to the first refused: a page has a few.
    bool refused = false;
    for (const FieldOutcome& field : fields) {
        refused |= field.refused;
    }
    const bool substitute = options.Has(Option::Substitute);
    // A refusal without substitute ends before any answer, so the COB-ID pairing is not looked at
    // then.
    const std::optional<CobIdPair> unpaired =
        refused && !substitute ? std::nullopt : UnpairedCobIds(request.page, result);
    if (refused || unpaired) {
        // The messages are warnings when substitute lets refused fields through, or when only the
        // COB-IDs are unpaired. A refusal without substitute is an error.
        const MessageHead head(substitute || !refused, line);
        if (refused) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (fields[i].refused) {
                    const RefusalMessage message(head.Text(), rules[i], request.texts[i],
                                                 substitute);
                    out.Said(message.Put(out.SayingRoom(message.MostBytes())));
                }
            }
            // Returns before the answer and before out.Commit(), leaving the refusal messages as
            // the only output.
            if (!substitute) {
                return kRefused;
            }
        }
        if (unpaired) {
            out.Said(PutCobIdPairWarning(head.Text(), *unpaired,
                                         out.SayingRoom(MostCobIdPairWarningBytes(head.Text()))));
        }
    }
    if (options.Has(Option::Json)) {
        const JsonResult json(request, result, line);
        out.Answered(json.Put(out.AnswerRoom(json.MostBytes())));
    } else {
        const bool withRecord = options.Has(Option::Record);
        char* const room = out.AnswerRoom(MostPlainResultBytes(result, withRecord));
        out.Answered(PutPlainResult(result, withRecord, room));
    }
    out.Commit();
    return kDone;
}

int RunBatch(std::FILE* in, ByteSource* decoded, std::string_view name, const Options& options,
             Output& out) {
    // A regular file calls GatherMessages; other input, such as a pipe, calls AnswerEachLine, so
    // an answer need not wait for the next line.
    if (IsRegularFile(in)) {
        out.GatherMessages();
    } else {
        out.AnswerEachLine();
    }
    int worst = kDone;
    LineReader reader(in, kBatchLineLimit, decoded);
    std::span<char> line;
    CalculationRequest request;
    // Stops once Output reports a failure. number advances for every line, skipped ones included,
    // so messages name the line as it stands in the input.
    for (DecimalCount number; !out.Failed(); number.Next()) {
        const LineReader::Read read = reader.Next(line);
        if (read == LineReader::Read::End) {
            break;
        }
        // A line over kBatchLineLimit ends the whole batch at once with kBadUsage, and the lines
        // after it are not read.
        if (read == LineReader::Read::TooLong) {
            std::string& message = out.BeginSaying();
            AppendWhere(message, number.Text());
            message += "longer than ";
            message += std::to_string(kBatchLineLimit);
            message += " bytes; the batch ends here";
            out.EndSaying();
            return kBadUsage;
        }
        try {
            // request is reused, and its texts are views into line, which stays valid only until
            // the next call to Next.
            if (!ReadBatchCalculation(line, request)) {
                continue;
            }
            worst = std::max(worst, RunCalculation(request, options, out, number.Text()));
        } catch (const UsageError& error) {
            // A usage error is reported with its line number and marks the batch kBadUsage, but
            // the later lines still run.
            std::string& message = out.BeginSaying();
            AppendWhere(message, number.Text());
            message += error.what();
            out.EndSaying();
            worst = kBadUsage;
        }
    }
    // A failed read ends the input as its end does, so its reason is reported after the lines
    // before it have run.
    if (reader.Error() != 0) {
        out.Say(CannotRead(name, std::strerror(reader.Error())));
        worst = kBadUsage;
    }
    return worst;
}

} // namespace tessarel::cli

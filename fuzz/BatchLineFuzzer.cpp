// A batch line never crashes the front end, quoting the words it splits into gives back
// the same words, and the batch's reading in one pass makes of it what the split and the
// parse make.
#include "cli/answers/CalculationAnswer.h"
#include "cli/batch/BatchLine.h"
#include "cli/messages/ExitStatus.h"
#include "cli/request/CalculationRequest.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tessarel;
using namespace tessarel::cli;

std::string Quoted(const std::string& word) {
    std::string quoted = "\"";
    for (const char c : word) {
        if (c == '"' || c == '\\') {
            quoted.push_back('\\');
        }
        quoted.push_back(c);
    }
    return quoted + "\"";
}

void Calculate(const std::vector<std::string>& split) {
    const std::vector<std::string_view> words(split.begin(), split.end());
    CalculationRequest request;
    try {
        request = ParseCalculation(words);
    } catch (const UsageError&) {
        return;
    }
    const PassResult result = Calculate(request);
    const std::size_t count = request.Rules().size();
    std::string out;
    AppendJsonResult(out, request, result, 1);
    for (std::size_t i = 0; i < count; ++i) {
        const RefusalMessage message("line 1: ", request.Rules()[i], request.texts[i], true);
        std::string text(message.MostBytes(), '\0');
        text.resize(static_cast<std::size_t>(message.Put(text.data()) - text.data()));
    }
}

// The words of line, or none for a line to skip or with an unterminated quote.
std::optional<std::vector<std::string>> Split(std::string line) {
    std::vector<std::string_view> words;
    try {
        if (!SplitBatchLine(line, words)) {
            return std::nullopt;
        }
    } catch (const UsageError&) {
        return std::nullopt;
    }
    return std::vector<std::string>(words.begin(), words.end());
}

// A request's page and texts in one string.
std::string Described(const CalculationRequest& request) {
    std::string described = std::to_string(request.page);
    for (const std::string_view text : request.texts) {
        described.push_back('\0');
        described.append(text);
    }
    return described;
}

// What ReadBatchCalculation makes of line, against what SplitBatchLine and
// ParseCalculation make of it: the same request, or the same message.
void ReadInOnePass(const std::string& line) {
    std::string expected = "skipped";
    try {
        std::string copy = line;
        std::vector<std::string_view> words;
        if (SplitBatchLine(copy, words)) {
            expected = Described(ParseCalculation(words));
        }
    } catch (const UsageError& error) {
        expected = error.what();
    }
    // In a buffer of the line's size, so that a read past its end is seen.
    const std::unique_ptr<char[]> bytes(new char[line.size()]);
    std::copy(line.begin(), line.end(), bytes.get());
    std::string read = "skipped";
    try {
        CalculationRequest request;
        if (ReadBatchCalculation(std::span(bytes.get(), line.size()), request)) {
            read = Described(request);
        }
    } catch (const UsageError& error) {
        read = error.what();
    }
    if (read != expected) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    std::erase(line, '\n');
    ReadInOnePass(line);
    const std::optional<std::vector<std::string>> split = Split(line);
    if (!split) {
        return 0;
    }
    std::string requoted;
    for (const std::string& word : *split) {
        requoted += Quoted(word) + " ";
    }
    if (Split(requoted) != split) {
        std::abort();
    }
    Calculate(*split);
    return 0;
}

// A batch line never crashes the front end, and quoting the words it splits into
// gives back the same words.
#include "cli/BatchLine.h"
#include "cli/CalculationRequest.h"
#include "cli/Report.h"

#include <cstdint>
#include <cstdlib>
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    std::erase(line, '\n');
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

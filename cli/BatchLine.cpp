#include "cli/BatchLine.h"

#include "cli/Vocabulary.h"

namespace tessarel::cli {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

} // namespace

std::optional<std::vector<std::string>> SplitBatchLine(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    if (at == line.size() || line[at] == '#') {
        return std::nullopt;
    }
    std::vector<std::string> words;
    while (at < line.size()) {
        std::string word;
        while (at < line.size() && !IsBlank(line[at])) {
            if (line[at] != '"') {
                word.push_back(line[at++]);
                continue;
            }
            ++at;
            while (at < line.size() && line[at] != '"') {
                if (line[at] == '\\' && at + 1 < line.size() &&
                    (line[at + 1] == '"' || line[at + 1] == '\\')) {
                    ++at;
                }
                word.push_back(line[at++]);
            }
            if (at == line.size()) {
                throw UsageError("unterminated quote");
            }
            ++at;
        }
        words.push_back(std::move(word));
        while (at < line.size() && IsBlank(line[at])) {
            ++at;
        }
    }
    return words;
}

} // namespace tessarel::cli

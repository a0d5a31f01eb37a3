#include "cli/BatchLine.h"

#include "cli/Vocabulary.h"

namespace tessarel::cli {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

} // namespace

// A word never grows as its quotes and escapes go, so it is written back over itself.
bool SplitBatchLine(std::span<char> line, std::vector<std::string_view>& words) {
    words.clear();
    std::size_t at = 0;
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    if (at == line.size() || line[at] == '#') {
        return false;
    }
    while (at < line.size()) {
        const std::size_t start = at;
        std::size_t put = at;
        while (at < line.size() && !IsBlank(line[at])) {
            if (line[at] != '"') {
                line[put++] = line[at++];
                continue;
            }
            ++at;
            while (at < line.size() && line[at] != '"') {
                if (line[at] == '\\' && at + 1 < line.size() &&
                    (line[at + 1] == '"' || line[at + 1] == '\\')) {
                    ++at;
                }
                line[put++] = line[at++];
            }
            if (at == line.size()) {
                throw UsageError("unterminated quote");
            }
            ++at;
        }
        words.emplace_back(line.data() + start, put - start);
        while (at < line.size() && IsBlank(line[at])) {
            ++at;
        }
    }
    return true;
}

} // namespace tessarel::cli

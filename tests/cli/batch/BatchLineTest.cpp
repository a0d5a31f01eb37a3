/*
 * Checks SplitBatchLine on single lines: which lines it skips, where it breaks words at blanks,
 * and how it removes quotes inside a word. Words copies the split into owned strings, or gives the
 * marker "(skipped)" when the split reports a skip, so one equality per case checks both outcomes.
 */
#include "cli/batch/BatchLine.h"

#include "cli/messages/ExitStatus.h"
#include "cli/request/CalculationRequest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessarel::cli {
namespace {

std::vector<std::string> Words(std::string line) {
    // The vector starts with a word in it, so any word the split failed to replace would show up
    // in the result.
    std::vector<std::string_view> words{"left over from an earlier line"};
    if (!SplitBatchLine(line, words)) {
        return {"(skipped)"};
    }
    return {words.begin(), words.end()};
}

TEST(SplitBatchLine, SplitsAtBlanksAndUnquotesInPlace) {
    struct Case {
        std::string line;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"srdo1 cob-id1=0x101\trefresh-time=100\r", {"srdo1", "cob-id1=0x101", "refresh-time=100"}},
        {"  srdo1  ", {"srdo1"}},
        {R"(position preset-value="1 2")", {"position", "preset-value=1 2"}},
        {R"(a"b c"d "" e)", {"ab cd", "", "e"}},
        {R"("\"" "\\" "\x" x\y)", {"\"", "\\", "\\x", "x\\y"}},
        {"", {"(skipped)"}},
        {" \t\r", {"(skipped)"}},
        {"  # srdo1", {"(skipped)"}},
        {"srdo1 #", {"srdo1", "#"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Words(c.line), c.words) << c.line;
    }
}

TEST(SplitBatchLine, AnUnterminatedQuoteIsBadUsage) {
    EXPECT_THROW(Words(R"(srdo1 srvt="20)"), UsageError);
    EXPECT_THROW(Words(R"(srdo1 srvt="20\")"), UsageError);
}

} // namespace
} // namespace tessarel::cli

#include "cli/Report.h"

#include "cli/JsonText.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace tessarel::cli {
namespace {

// The JSON of a result writes plain texts as they stand and hands every other text to
// the escaping; either way each text reads as AppendJsonString writes it.
TEST(AppendJsonResult, EachTextIsWrittenAsTheEscapingWritesIt) {
    constexpr std::string_view kPieces[] = {
        "0x1",  "7F",   " ",        "\"",       "\\",           "\n",   "\t",
        "\x01", "\x7F", "\xC2\x85", "\xC3\xA9", "\xE2\x80\x8B", "\xFF", "\xF0\x9F\x98\x80",
        "~",    "{}"};
    std::mt19937 random(20261217);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
    std::uniform_int_distribution<int> count(0, 6);
    for (int i = 0; i < 5000; ++i) {
        std::string text;
        for (int n = count(random); n > 0; --n) {
            text += kPieces[piece(random)];
        }
        CalculationRequest request;
        request.page = PositionPage;
        request.pageName = "position";
        request.texts = {"0x00", text};
        const PassResult result = Calculate(request);
        std::string json;
        AppendJsonResult(json, request, result, i);
        std::string expected = R"("name":"preset-value","text":)";
        AppendJsonString(expected, text);
        expected += R"(,"value":)";
        ASSERT_NE(json.find(expected), std::string::npos) << json;
        ASSERT_EQ(json.find('\n'), json.size() - 1) << json;
    }
}

} // namespace
} // namespace tessarel::cli

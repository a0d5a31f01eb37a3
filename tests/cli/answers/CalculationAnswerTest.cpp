#include "cli/answers/CalculationAnswer.h"

#include "encoding/JsonText.h"

#include <array>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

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

// A field left at its default holds the table's own text, whose JSON is made once; it
// reads as that of the same text named.
TEST(AppendJsonResult, FieldsLeftAtTheirDefaultsReadAsTheSameTextsNamed) {
    for (const std::string_view pageName : PageNames()) {
        const std::array<std::string_view, 1> words{pageName};
        const CalculationRequest defaults = ParseCalculation(words);
        std::vector<std::string> copies;
        for (std::size_t i = 0; i < defaults.Rules().size(); ++i) {
            copies.emplace_back(defaults.texts[i]);
        }
        CalculationRequest named = defaults;
        for (std::size_t i = 0; i < copies.size(); ++i) {
            named.texts[i] = copies[i];
        }
        std::string fromTable;
        std::string fromCopies;
        AppendJsonResult(fromTable, defaults, Calculate(defaults), 7);
        AppendJsonResult(fromCopies, named, Calculate(named), 7);
        EXPECT_EQ(fromTable, fromCopies);
        EXPECT_NE(fromTable.find(R"("accepted":true})"), std::string::npos) << fromTable;
    }
}

// The reader marks the fields it left at their defaults, whose JSON is written from the
// page's made pieces; every request reads as it does with no field so marked, each field
// then written from its text, named or the default's.
TEST(AppendJsonResult, FieldsMarkedAsDefaultsReadAsWrittenFromTheirTexts) {
    constexpr std::string_view kTexts[] = {"0x01", "0x00", "1",     "100", "0x17F",    "0x120",
                                           "0x14", "-5",   "65535", "\\q", "\xC3\xA9", ""};
    std::mt19937 random(20261218);
    for (int i = 0; i < 3000; ++i) {
        const std::string_view pageName = PageNames()[random() % PageNames().size()];
        const std::array<std::string_view, 1> pageWord{pageName};
        const std::span<const FieldRule> rules = ParseCalculation(pageWord).Rules();
        std::vector<std::string> words{std::string(pageName)};
        std::uint32_t named = 0;
        for (std::size_t field = 0; field < rules.size(); ++field) {
            const FieldRule& rule = rules[field];
            if (random() % 2 == 0) {
                named |= std::uint32_t{1} << field;
                words.push_back(std::string(rule.parameter) + "=" +
                                std::string(kTexts[random() % std::size(kTexts)]));
            }
        }
        const std::vector<std::string_view> views(words.begin(), words.end());
        const CalculationRequest request = ParseCalculation(views);
        CalculationRequest unmarked = request;
        unmarked.defaulted = 0;
        ASSERT_EQ(request.defaulted, ((std::uint32_t{1} << rules.size()) - 1) & ~named);
        const PassResult result = Calculate(request);
        std::string fast;
        std::string model;
        AppendJsonResult(fast, request, result, i);
        AppendJsonResult(model, unmarked, result, i);
        ASSERT_EQ(fast, model);
    }
}

// The signature's number is written from its decimal text, its blanks left out; every
// signature reads as std::to_string writes it, in the plain answer and in the JSON.
TEST(SignatureNumber, EverySignatureIsWrittenAsToStringWritesIt) {
    const std::array<std::string_view, 1> words{"position"};
    const CalculationRequest request = ParseCalculation(words);
    PassResult result = Calculate(request);
    std::array<char, 64> plain{};
    std::string json;
    for (unsigned signature = 0; signature <= 0xFFFF; ++signature) {
        result.signature = static_cast<std::uint16_t>(signature);
        FormatSignature(result.signature, result.texts);
        const std::string number = std::to_string(signature);
        const char* end = PutPlainResult(result, false, plain.data());
        ASSERT_EQ(std::string_view(plain.data(), static_cast<std::size_t>(end - plain.data())),
                  result.texts.hex + " " + number + "\n");
        json.clear();
        AppendJsonResult(json, request, result, signature);
        ASSERT_NE(json.find(R"(,"signature":{"hex":")" + result.texts.hex + R"(","value":)" +
                            number + R"(},"record":")"),
                  std::string::npos)
            << json;
    }
}

} // namespace
} // namespace tessarel::cli

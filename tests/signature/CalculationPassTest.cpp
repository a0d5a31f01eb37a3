/*
 * Checks CalculateSignature, which takes a page number and one text per field and returns
 * per-field outcomes, the signed record, the 16-bit signature and its hex and decimal texts. Table
 * cases fix known signatures and which fields fall back to their reset text. Other tests require
 * that UTF-8 and UTF-16 texts give the same results and that refused fields enter the record as
 * their substitutes. Over random texts, the pass must equal ValidateField, BuildSignatureRecord
 * and Crc16ByteAtATime composed by hand. FormatSignature is compared with the printf formats over
 * all 65536 values.
 */
#include "signature/CalculationPass.h"

#include "HexBytes.h"
#include "signature/Crc16.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace tessarel {
namespace {

// Widens each char to one char16_t unit without decoding, so only the ASCII texts used here come
// through unchanged.
std::vector<std::u16string> Utf16(const std::vector<std::string>& texts) {
    std::vector<std::u16string> result;
    for (const std::string& text : texts) {
        result.emplace_back(text.begin(), text.end());
    }
    return result;
}

PassResult Pass(int page, const std::vector<std::string>& texts) {
    // The vector from Utf16 is a temporary that lives until the end of this full expression, so
    // the span it backs stays valid for the whole call.
    return CalculateSignature(page, std::span<const std::u16string>(Utf16(texts)));
}

// One default text per field, in the table's order; for a page number with no fields the list is
// empty, so such a case hands the pass zero texts.
std::vector<std::string> DefaultTexts(int page) {
    std::vector<std::string> texts;
    for (const FieldRule& rule : FieldsOfPage(page)) {
        texts.emplace_back(rule.defaultText);
    }
    return texts;
}

// The reset text per field, or "" where the field keeps its text.
std::vector<std::string> Corrections(int page, const PassResult& result) {
    std::vector<std::string> corrections;
    // The count comes from Fields(), and each index also reads FieldsOfPage(page), so the result
    // must come from the same page for the two to line up.
    for (std::size_t i = 0; i < result.Fields().size(); ++i) {
        corrections.emplace_back(result.fields[i].refused ? FieldsOfPage(page)[i].resetText : "");
    }
    return corrections;
}

// One table row: corrections holds one entry per field, "" where the text is kept, and decimal is
// the five-character blank-padded text, as in " 9485".
struct PassCase {
    const char* name;
    int page;
    std::vector<std::string> texts; // empty: the page's default texts
    std::vector<std::string> corrections;
    std::string hex;
    std::string decimal;
};

// gtest calls this to name a parameter in test output and failures, so only the case name is
// printed instead of the struct's bytes.
void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.name;
}

class CalculationPassTest : public testing::TestWithParam<PassCase> {};

TEST_P(CalculationPassTest, ShowsTheSignatureAndCorrectsRefusedFields) {
    const PassCase& c = GetParam();
    // An empty texts list stands for the page's defaults, which also yields zero texts for the
    // pages past the table.
    const auto texts = c.texts.empty() ? DefaultTexts(c.page) : c.texts;
    const PassResult result = Pass(c.page, texts);
    EXPECT_EQ(Corrections(c.page, result), c.corrections);
    EXPECT_EQ(result.texts.hex, c.hex);
    EXPECT_EQ(result.texts.decimal, c.decimal);
}

TEST_P(CalculationPassTest, GivesTheSameOverUtf8Texts) {
    const PassCase& c = GetParam();
    const auto texts = c.texts.empty() ? DefaultTexts(c.page) : c.texts;
    // The views point into texts, which outlives both calls below.
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    const PassResult overUtf8 = CalculateSignature(c.page, std::span(views));
    const PassResult overUtf16 = Pass(c.page, texts);
    EXPECT_EQ(Corrections(c.page, overUtf8), Corrections(c.page, overUtf16));
    // Record() is copied into vectors on both sides so EXPECT_EQ can compare and print the bytes.
    EXPECT_EQ(std::vector(overUtf8.Record().begin(), overUtf8.Record().end()),
              std::vector(overUtf16.Record().begin(), overUtf16.Record().end()));
    EXPECT_EQ(overUtf8.texts.hex, c.hex);
}

// RefusedCobId and EveryFieldRefused keep the default signature 0x250D, so substitutes enter the
// record exactly as the default texts do. " 0x14" is refused because the blank makes it decimal,
// read as 0. Pages 4, 5 and -3 give 0x0000, shown as "    0". The ZeroFill rows show short values
// zero-filled in hex and blank-padded in decimal, e.g. 0x0027 as "   39".
INSTANTIATE_TEST_SUITE_P(
    Passes, CalculationPassTest,
    testing::Values(PassCase{"Srdo1Defaults", 0, {}, {"", "", "", "", ""}, "0x250D", " 9485"},
                    PassCase{"Srdo2Defaults", 1, {}, {"", "", "", "", ""}, "0x1C7F", " 7295"},
                    PassCase{"PositionDefaults", 2, {}, {"", ""}, "0xC537", "50487"},
                    PassCase{"SpeedDefaults", 3, {}, {"", "", "", "", "", ""}, "0xFDAA", "64938"},
                    PassCase{"PastTheLastPage", 4, {}, {}, "0x0000", "    0"},
                    PassCase{"NotAPage", 5, {}, {}, "0x0000", "    0"},
                    PassCase{"NegativePage", -3, {}, {}, "0x0000", "    0"},
                    PassCase{"RefusedCobId",
                             0,
                             {"0x01", "0x19", "0x14", "0x120", "0x102"},
                             {"", "", "", "0x101", ""},
                             "0x250D",
                             " 9485"},
                    PassCase{"EveryFieldRefused",
                             0,
                             {"-1", "9", " 0x14", "0x100", "0x17F"},
                             {"0x01", "0x19", "0x14", "0x101", "0x102"},
                             "0x250D",
                             " 9485"},
                    PassCase{"SpeedRefusals",
                             3,
                             {"-1", "0x00", "3", "150", "2", "0"},
                             {"0x0000", "", "0x02", "0x0064", "0x0001", "0x0001"},
                             "0xFDAA",
                             "64938"},
                    PassCase{"ZeroFill4", 2, {"0x00", "4"}, {"", ""}, "0x0FC6", " 4038"},
                    PassCase{"ZeroFill193", 2, {"0x00", "193"}, {"", ""}, "0x0027", "   39"},
                    PassCase{"ZeroFill1769", 2, {"0x00", "1769"}, {"", ""}, "0x000A", "   10"},
                    PassCase{"PositionPreset", 2, {"1", "0x12345678"}, {"", ""}, "0xADAC", "44460"},
                    PassCase{"Speed",
                             3,
                             {"1", "1000", "2", "200", "1", "1"},
                             {"", "", "", "", "", ""},
                             "0xD32C",
                             "54060"},
                    PassCase{"Srdo1Limits",
                             0,
                             {"0", "65535", "20", "0x17F", "0x180"},
                             {"", "", "", "", ""},
                             "0xFCF5",
                             "64757"}));

TEST(CalculationPass, RefusedFieldsCountAsTheirSubstitutes) {
    // On the second SRDO page, "7" for direction and each "0" are refused. Their substitutes
    // rebuild the default record, so the signature is that of Srdo2Defaults.
    const PassResult refused = Pass(1, {"7", "0", "0", "0", "0"});
    const PassResult defaults = Pass(1, DefaultTexts(1));
    EXPECT_EQ(std::vector(refused.Record().begin(), refused.Record().end()),
              std::vector(defaults.Record().begin(), defaults.Record().end()));
    EXPECT_EQ(refused.signature, 0x1C7F);
}

TEST(CalculationPass, HandsOutValuesAndRecord) {
    const PassResult result = Pass(2, {"1", "0x12345678"});
    ASSERT_EQ(result.Fields().size(), 2u);
    EXPECT_EQ(result.fields[0].value, 1);
    EXPECT_EQ(result.fields[1].value, 0x12345678);
    EXPECT_EQ(std::vector(result.Record().begin(), result.Record().end()),
              HexBytes("02 01 01 00 02 78 56 34 12"));
    EXPECT_EQ(result.signature, 0xADAC);
}

// A request hands the table's own default texts to the pass, which knows their values.
TEST(CalculationPass, TheTablesOwnDefaultTextsReadAsTheirCopies) {
    // table holds views of the rules' own default strings and copies holds equal strings
    // elsewhere; a pass that recognises the table's texts must read them as it reads the copies.
    for (int page = 0; page < kPageCount; ++page) {
        std::vector<std::string> copies = DefaultTexts(page);
        std::vector<std::string_view> table;
        for (const FieldRule& rule : FieldsOfPage(page)) {
            table.push_back(rule.defaultText);
        }
        copies[0] = "-7"; // refused on every page, among the table's texts
        // Field 0 now views copies[0] in both inputs, so the refused text is the same in each.
        table[0] = copies[0];
        const std::vector<std::string_view> copyViews(copies.begin(), copies.end());
        const PassResult overTable = CalculateSignature(page, std::span(table));
        const PassResult overCopies = CalculateSignature(page, std::span(copyViews));
        ASSERT_EQ(overTable.Fields().size(), overCopies.Fields().size());
        for (std::size_t i = 0; i < overTable.Fields().size(); ++i) {
            EXPECT_EQ(overTable.fields[i].value, overCopies.fields[i].value) << page << " " << i;
            EXPECT_EQ(overTable.fields[i].refused, overCopies.fields[i].refused)
                << page << " " << i;
        }
        EXPECT_EQ(std::vector(overTable.Record().begin(), overTable.Record().end()),
                  std::vector(overCopies.Record().begin(), overCopies.Record().end()));
        EXPECT_EQ(overTable.texts.hex, overCopies.texts.hex);
        EXPECT_TRUE(overTable.fields[0].refused);
    }
}

// A text for the rule near the edges of its accepted values, or anywhere in 32 bits, in
// decimal or hexadecimal.
std::string RandomFieldText(std::mt19937_64& random, const FieldRule& rule) {
    const AcceptedValues& accepted = rule.accepted;
    std::uniform_int_distribution<std::int64_t> nearEdge(-3, 3);
    // This random 32-bit value stands when the switch falls to its default case.
    std::int64_t value = static_cast<std::int64_t>(random() & 0xFFFFFFFF);
    switch (random() % 4) {
    case 0:
        value = accepted.minimum + nearEdge(random);
        break;
    case 1:
        value = accepted.maximum + nearEdge(random);
        break;
    case 2:
        // Lands within three steps of the minimum and then one off the step: nearEdge(random) % 2
        // on -3..3 gives -1, 0 or 1.
        value = accepted.minimum + accepted.step * nearEdge(random) + nearEdge(random) % 2;
        break;
    default:
        break;
    }
    std::array<char, 32> text{};
    // A negative value in hex prints as its 64-bit two's complement, e.g. -1 as
    // 0xFFFFFFFFFFFFFFFF, which tests the reading's out-of-range handling.
    std::snprintf(text.data(), text.size(), random() % 2 ? "%lld" : "0x%llX",
                  static_cast<long long>(value));
    return text.data();
}

// The pass has each page's rules compiled in; over random texts its outcomes must be
// those of ValidateField on the text's reading, its record and signature those of the
// record signed from those values by the model's CRC, in UTF-8 and UTF-16 alike.
TEST(CalculationPass, CompiledPagesAgreeWithTheRulesOverRandomTexts) {
    // A fixed seed makes any failing text repeat on the next run.
    std::mt19937_64 random(20261220);
    for (int page = 0; page < kPageCount; ++page) {
        const std::span<const FieldRule> rules = FieldsOfPage(page);
        for (int round = 0; round < 2000; ++round) {
            std::vector<std::string> texts;
            for (const FieldRule& rule : rules) {
                texts.push_back(RandomFieldText(random, rule));
            }
            const std::vector<std::string_view> views(texts.begin(), texts.end());
            const PassResult overUtf8 = CalculateSignature(page, std::span(views));
            const PassResult overUtf16 = Pass(page, texts);
            std::vector<std::int64_t> values;
            for (std::size_t i = 0; i < rules.size(); ++i) {
                const FieldOutcome expected =
                    ValidateField(rules[i], ConvertFieldText(texts[i], rules[i].conversion));
                for (const PassResult* result : {&overUtf8, &overUtf16}) {
                    ASSERT_EQ(result->fields[i].value, expected.value) << texts[i];
                    ASSERT_EQ(result->fields[i].refused, expected.refused) << texts[i];
                }
                // On refusal expected.value is the substitute, so the model record is built from
                // the values the pass should sign.
                values.push_back(expected.value);
            }
            SignatureRecord model{};
            // The model buffer is fixed-size; the returned length trims it to the bytes the page
            // uses.
            const std::size_t length = BuildSignatureRecord(page, values, model);
            const std::span<const std::uint8_t> modelRecord = std::span(model).first(length);
            const SignatureTexts modelTexts = FormatSignature(Crc16ByteAtATime(modelRecord));
            for (const PassResult* result : {&overUtf8, &overUtf16}) {
                ASSERT_TRUE(std::ranges::equal(result->Record(), modelRecord)) << "page " << page;
                ASSERT_EQ(result->signature, Crc16ByteAtATime(modelRecord)) << "page " << page;
                ASSERT_EQ(result->texts.hex, modelTexts.hex);
                ASSERT_EQ(result->texts.decimal, modelTexts.decimal);
            }
        }
    }
}

TEST(CalculationPass, WrongNumberOfTextsIsACallerError) {
    // A text count that differs from the page's field count throws; page 4 has no fields, so a
    // single text is already one too many.
    EXPECT_THROW(Pass(0, {"0x01"}), std::invalid_argument);
    EXPECT_THROW(Pass(4, {"0x01"}), std::invalid_argument);
}

TEST(FormatSignature, AgreesWithThePrintfFormatsForEveryValue) {
    // All 65536 signatures are checked against "0x%04X" and "%5d".
    for (unsigned value = 0; value <= 0xFFFF; ++value) {
        std::array<char, 16> hex{};
        std::array<char, 16> decimal{};
        std::snprintf(hex.data(), hex.size(), "0x%04X", value);
        std::snprintf(decimal.data(), decimal.size(), "%5d", static_cast<int>(value));
        const SignatureTexts texts = FormatSignature(static_cast<std::uint16_t>(value));
        ASSERT_EQ(texts.hex, hex.data());
        ASSERT_EQ(texts.decimal, decimal.data());
    }
}

TEST(FormatSignature, HexIsZeroFilledUpperCaseAndDecimalBlankPadded) {
    EXPECT_EQ(FormatSignature(0x0000).hex, "0x0000");
    EXPECT_EQ(FormatSignature(0x0000).decimal, "    0");
    EXPECT_EQ(FormatSignature(0xFFFF).hex, "0xFFFF");
    EXPECT_EQ(FormatSignature(0xFFFF).decimal, "65535");
    EXPECT_EQ(FormatSignature(0xabcd).hex, "0xABCD");
}

} // namespace
} // namespace tessarel

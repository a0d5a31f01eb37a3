/*
 * Checks the per-page field rules table. A text, read by ConvertFieldText and judged by
 * ValidateField, is either accepted as read or refused and replaced by the rule's substitute,
 * whose reset text the cases also fix. Other tests fix each page's field order and give no fields
 * for page numbers outside the table. They require that defaults, substitutes and reset texts pass
 * their own rule and fit the record width, and that only preset-value fields lack a reset text and
 * read unsigned.
 */
#include "signature/FieldRules.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace tessarel {
namespace {

// "srdo1 cob-id1": a page's command-line name, then its parameter's.
const FieldRule& RuleOf(std::string_view parameter) {
    // Linear search across every page's fields; a key that matches nothing throws, so a misspelt
    // case fails instead of testing the wrong rule.
    for (const PageRules& page : kPages) {
        for (const FieldRule& rule : page.fields) {
            if (std::string(page.name) + " " + std::string(rule.parameter) == parameter) {
                return rule;
            }
        }
    }
    throw std::out_of_range(std::string(parameter));
}

// Widens byte by byte, enough for the ASCII texts in these cases.
std::u16string Utf16(std::string_view ascii) {
    return {ascii.begin(), ascii.end()};
}

// stored is the value the field ends with: the reading when accepted, the rule's substitute when
// refused, e.g. "0x120" for srdo1 cob-id1 ends as 0x101.
struct ValidationCase {
    std::string_view parameter;
    std::string_view text;
    bool refused;
    std::int64_t stored;
    std::string_view resetText; // checked only when refused
};

// Names a case by parameter and quoted text in test output.
void PrintTo(const ValidationCase& c, std::ostream* os) {
    *os << c.parameter << " \"" << c.text << "\"";
}

class FieldValidationTest : public testing::TestWithParam<ValidationCase> {};

TEST_P(FieldValidationTest, AcceptsOrReplaces) {
    const ValidationCase& c = GetParam();
    const FieldRule& rule = RuleOf(c.parameter);
    const FieldOutcome outcome =
        ValidateField(rule, ConvertFieldText(Utf16(c.text), rule.conversion));
    EXPECT_EQ(outcome.refused, c.refused);
    EXPECT_EQ(outcome.value, c.stored);
    // The reset text belongs to the rule, not the outcome, so it is compared only where a refusal
    // makes it relevant.
    if (c.refused) {
        EXPECT_EQ(rule.resetText, c.resetText);
    }
}

// "" reads as 0 and is accepted. "0X01" stops at the upper-case X and reads 0. "0x80000000" is
// outside the signed range and reads 0, an accepted direction. Substitutes differ by page: 1 on
// the SRDO pages, 0 on position and speed, where the speed reset text has four hex digits.
INSTANTIATE_TEST_SUITE_P(
    Directions, FieldValidationTest,
    testing::Values(ValidationCase{"srdo1 direction", "", false, 0, ""},
                    ValidationCase{"srdo2 direction", "", false, 0, ""},
                    ValidationCase{"position rotation-direction", "", false, 0, ""},
                    ValidationCase{"speed rotation-direction", "", false, 0, ""},
                    ValidationCase{"srdo1 direction", "1", false, 1, ""},
                    ValidationCase{"srdo1 direction", "0X01", false, 0, ""},
                    ValidationCase{"srdo1 direction", "0x80000000", false, 0, ""},
                    ValidationCase{"srdo1 direction", "-1", true, 1, "0x01"},
                    ValidationCase{"srdo2 direction", "2", true, 1, "0x01"},
                    ValidationCase{"position rotation-direction", "2", true, 0, "0x00"},
                    ValidationCase{"speed rotation-direction", "-1", true, 0, "0x0000"}));

// refresh-time accepts 10 and 65535 but refuses 9 and 65536. srvt accepts only 20 among these.
// cob-id1 refuses 0x120 though it lies between the accepted 0x101 and 0x17F, so accepted values
// need not fill their span. The second SRDO page substitutes 0x111 and 0x112 where the first uses
// 0x101 and 0x102.
INSTANTIATE_TEST_SUITE_P(
    SrdoCommunication, FieldValidationTest,
    testing::Values(ValidationCase{"srdo1 refresh-time", "10", false, 10, ""},
                    ValidationCase{"srdo1 refresh-time", "0xA", false, 10, ""},
                    ValidationCase{"srdo1 refresh-time", "65535", false, 65535, ""},
                    ValidationCase{"srdo1 refresh-time", "9", true, 25, "0x19"},
                    ValidationCase{"srdo1 refresh-time", "65536", true, 25, "0x19"},
                    ValidationCase{"srdo1 refresh-time", "0x80000000", true, 25, "0x19"},
                    ValidationCase{"srdo2 refresh-time", "9", true, 25, "0x19"},
                    ValidationCase{"srdo1 srvt", " 20", false, 20, ""},
                    ValidationCase{"srdo1 srvt", "0x14 ", false, 20, ""},
                    ValidationCase{"srdo1 srvt", " 0x14", true, 20, "0x14"},
                    ValidationCase{"srdo2 srvt", "21", true, 20, "0x14"},
                    ValidationCase{"srdo1 cob-id1", "0x101", false, 0x101, ""},
                    ValidationCase{"srdo1 cob-id1", "0x17F", false, 0x17F, ""},
                    ValidationCase{"srdo1 cob-id1", "0x17f", false, 0x17F, ""},
                    ValidationCase{"srdo1 cob-id1", "383", false, 383, ""},
                    ValidationCase{"srdo1 cob-id1", "0x100", true, 0x101, "0x101"},
                    ValidationCase{"srdo1 cob-id1", "0x120", true, 0x101, "0x101"},
                    ValidationCase{"srdo1 cob-id1", "0x180", true, 0x101, "0x101"},
                    ValidationCase{"srdo1 cob-id1", "0x181", true, 0x101, "0x101"},
                    ValidationCase{"srdo2 cob-id1", "0x17F", false, 0x17F, ""},
                    ValidationCase{"srdo2 cob-id1", "0x100", true, 0x111, "0x111"},
                    ValidationCase{"srdo2 cob-id1", "0x181", true, 0x111, "0x111"},
                    ValidationCase{"srdo1 cob-id2", "0x102", false, 0x102, ""},
                    ValidationCase{"srdo1 cob-id2", "0x180", false, 0x180, ""},
                    ValidationCase{"srdo1 cob-id2", "0x17F", true, 0x102, "0x102"},
                    ValidationCase{"srdo1 cob-id2", "0x182", true, 0x102, "0x102"},
                    ValidationCase{"srdo1 cob-id2", "0x100", true, 0x102, "0x102"},
                    ValidationCase{"srdo2 cob-id2", "0x180", false, 0x180, ""},
                    ValidationCase{"srdo2 cob-id2", "0x17F", true, 0x112, "0x112"}));

// integration-time accepts 100 and 200 but refuses 150 between them; multiplier "2" and divisor
// "0" are refused and both fall back to 1.
INSTANTIATE_TEST_SUITE_P(
    Speed, FieldValidationTest,
    testing::Values(ValidationCase{"speed speed-source", "2", false, 2, ""},
                    ValidationCase{"speed speed-source", "3", true, 2, "0x02"},
                    ValidationCase{"speed integration-time", "100", false, 100, ""},
                    ValidationCase{"speed integration-time", "0x64", false, 100, ""},
                    ValidationCase{"speed integration-time", "200", false, 200, ""},
                    ValidationCase{"speed integration-time", "0xC8", false, 200, ""},
                    ValidationCase{"speed integration-time", "150", true, 100, "0x0064"},
                    ValidationCase{"speed integration-time", "0", true, 100, "0x0064"},
                    ValidationCase{"speed multiplier", "2", true, 1, "0x0001"},
                    ValidationCase{"speed divisor", "0", true, 1, "0x0001"}));

// Preset values are never refused: "-1" wraps to 0xFFFFFFFF, "0x100000000" saturates at 0xFFFFFFFF
// and "abc" reads 0.
INSTANTIATE_TEST_SUITE_P(
    PresetValues, FieldValidationTest,
    testing::Values(ValidationCase{"position preset-value", "-1", false, 0xFFFFFFFF, ""},
                    ValidationCase{"position preset-value", "0x100000000", false, 0xFFFFFFFF, ""},
                    ValidationCase{"position preset-value", "abc", false, 0, ""},
                    ValidationCase{"speed preset-value", "0x12345678", false, 0x12345678, ""}));

TEST(FieldRules, PagesHoldTheirFieldsInCalculationOrder) {
    // Joins the parameter names, each followed by one blank, so the order is compared as a single
    // string.
    const auto fieldsOf = [](int page) {
        std::string names;
        for (const FieldRule& rule : FieldsOfPage(page)) {
            names += std::string(rule.parameter) + " ";
        }
        return names;
    };
    EXPECT_EQ(fieldsOf(Srdo1Page), "direction refresh-time srvt cob-id1 cob-id2 ");
    EXPECT_EQ(fieldsOf(Srdo2Page), "direction refresh-time srvt cob-id1 cob-id2 ");
    EXPECT_EQ(fieldsOf(PositionPage), "rotation-direction preset-value ");
    EXPECT_EQ(fieldsOf(SpeedPage),
              "rotation-direction preset-value speed-source integration-time multiplier divisor ");
    // kPageCount, -1 and 5 name no page, so each yields no fields.
    EXPECT_EQ(fieldsOf(kPageCount), "");
    EXPECT_EQ(fieldsOf(-1), "");
    EXPECT_EQ(fieldsOf(5), "");
}

TEST(FieldRules, DefaultsAreAcceptedAndResetTextsGiveTheSubstitute) {
    for (int page = 0; page < kPageCount; ++page) {
        for (const FieldRule& rule : FieldsOfPage(page)) {
            SCOPED_TRACE(std::string(rule.parameter));
            EXPECT_TRUE(
                IsAccepted(rule, ConvertFieldText(Utf16(rule.defaultText), rule.conversion)));
            // The substitute must itself pass the rule, or a refused field would be replaced by
            // another refused value.
            EXPECT_TRUE(IsAccepted(rule, rule.Substitute()));
            // An empty reset text marks a field with none, so there is nothing to read back.
            if (!rule.resetText.empty()) {
                EXPECT_TRUE(
                    IsAccepted(rule, ConvertFieldText(Utf16(rule.resetText), rule.conversion)));
            }
            // Every accepted value fits the width the record gives it.
            EXPECT_LT(rule.accepted.maximum, std::int64_t{1} << (8 * rule.recordWidth));
        }
    }
}

TEST(FieldRules, OnlyThePresetValuesAreNeverRewritten) {
    for (int page = 0; page < kPageCount; ++page) {
        for (const FieldRule& rule : FieldsOfPage(page)) {
            const bool preset = rule.parameter == "preset-value";
            // Comparing the booleans checks both directions: preset-value fields lack a reset text
            // and read unsigned, and no other field does either.
            EXPECT_EQ(rule.resetText.empty(), preset) << rule.parameter;
            EXPECT_EQ(rule.conversion == Conversion::Unsigned, preset) << rule.parameter;
        }
    }
}

} // namespace
} // namespace tessarel

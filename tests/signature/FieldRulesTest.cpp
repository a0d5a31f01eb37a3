#include "signature/FieldRules.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace tessarel {
namespace {

const FieldRule& RuleOf(std::string_view field) {
    for (int page = 0; page < kPageCount; ++page) {
        for (const FieldRule& rule : FieldsOfPage(page)) {
            if (rule.field == field) {
                return rule;
            }
        }
    }
    throw std::out_of_range(std::string(field));
}

std::u16string Utf16(std::string_view ascii) {
    return {ascii.begin(), ascii.end()};
}

struct ValidationCase {
    std::string_view field;
    std::string_view text;
    bool refused;
    std::int64_t stored;
    std::string_view resetText; // checked only when refused
};

void PrintTo(const ValidationCase& c, std::ostream* os) {
    *os << c.field << " \"" << c.text << "\"";
}

class FieldValidationTest : public testing::TestWithParam<ValidationCase> {};

TEST_P(FieldValidationTest, AcceptsOrReplaces) {
    const ValidationCase& c = GetParam();
    const FieldRule& rule = RuleOf(c.field);
    const FieldOutcome outcome =
        ValidateField(rule, ConvertFieldText(Utf16(c.text), rule.conversion));
    EXPECT_EQ(outcome.refused, c.refused);
    EXPECT_EQ(outcome.value, c.stored);
    if (c.refused) {
        EXPECT_EQ(rule.resetText, c.resetText);
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, FieldValidationTest,
                         testing::Values(ValidationCase{"Edit1", "", false, 0, ""},
                                         ValidationCase{"Edit21", "", false, 0, ""},
                                         ValidationCase{"Edit20", "", false, 0, ""},
                                         ValidationCase{"Edit18", "", false, 0, ""},
                                         ValidationCase{"Edit1", "1", false, 1, ""},
                                         ValidationCase{"Edit1", "0X01", false, 0, ""},
                                         ValidationCase{"Edit1", "0x80000000", false, 0, ""},
                                         ValidationCase{"Edit1", "-1", true, 1, "0x01"},
                                         ValidationCase{"Edit21", "2", true, 1, "0x01"},
                                         ValidationCase{"Edit20", "2", true, 0, "0x00"},
                                         ValidationCase{"Edit18", "-1", true, 0, "0x0000"}));

INSTANTIATE_TEST_SUITE_P(SrdoCommunication, FieldValidationTest,
                         testing::Values(ValidationCase{"Edit2", "10", false, 10, ""},
                                         ValidationCase{"Edit2", "0xA", false, 10, ""},
                                         ValidationCase{"Edit2", "65535", false, 65535, ""},
                                         ValidationCase{"Edit2", "9", true, 25, "0x19"},
                                         ValidationCase{"Edit2", "65536", true, 25, "0x19"},
                                         ValidationCase{"Edit2", "0x80000000", true, 25, "0x19"},
                                         ValidationCase{"Edit22", "9", true, 25, "0x19"},
                                         ValidationCase{"Edit29", " 20", false, 20, ""},
                                         ValidationCase{"Edit29", "0x14 ", false, 20, ""},
                                         ValidationCase{"Edit29", " 0x14", true, 20, "0x14"},
                                         ValidationCase{"Edit30", "21", true, 20, "0x14"},
                                         ValidationCase{"Edit3", "0x101", false, 0x101, ""},
                                         ValidationCase{"Edit3", "0x17F", false, 0x17F, ""},
                                         ValidationCase{"Edit3", "0x17f", false, 0x17F, ""},
                                         ValidationCase{"Edit3", "383", false, 383, ""},
                                         ValidationCase{"Edit3", "0x100", true, 0x101, "0x101"},
                                         ValidationCase{"Edit3", "0x120", true, 0x101, "0x101"},
                                         ValidationCase{"Edit3", "0x180", true, 0x101, "0x101"},
                                         ValidationCase{"Edit3", "0x181", true, 0x101, "0x101"},
                                         ValidationCase{"Edit23", "0x17F", false, 0x17F, ""},
                                         ValidationCase{"Edit23", "0x100", true, 0x111, "0x111"},
                                         ValidationCase{"Edit23", "0x181", true, 0x111, "0x111"},
                                         ValidationCase{"Edit4", "0x102", false, 0x102, ""},
                                         ValidationCase{"Edit4", "0x180", false, 0x180, ""},
                                         ValidationCase{"Edit4", "0x17F", true, 0x102, "0x102"},
                                         ValidationCase{"Edit4", "0x182", true, 0x102, "0x102"},
                                         ValidationCase{"Edit4", "0x100", true, 0x102, "0x102"},
                                         ValidationCase{"Edit24", "0x180", false, 0x180, ""},
                                         ValidationCase{"Edit24", "0x17F", true, 0x112, "0x112"}));

INSTANTIATE_TEST_SUITE_P(Speed, FieldValidationTest,
                         testing::Values(ValidationCase{"Edit25", "2", false, 2, ""},
                                         ValidationCase{"Edit25", "3", true, 2, "0x02"},
                                         ValidationCase{"Edit26", "100", false, 100, ""},
                                         ValidationCase{"Edit26", "0x64", false, 100, ""},
                                         ValidationCase{"Edit26", "200", false, 200, ""},
                                         ValidationCase{"Edit26", "0xC8", false, 200, ""},
                                         ValidationCase{"Edit26", "150", true, 100, "0x0064"},
                                         ValidationCase{"Edit26", "0", true, 100, "0x0064"},
                                         ValidationCase{"Edit27", "2", true, 1, "0x0001"},
                                         ValidationCase{"Edit28", "0", true, 1, "0x0001"}));

INSTANTIATE_TEST_SUITE_P(
    PresetValues, FieldValidationTest,
    testing::Values(ValidationCase{"Edit17", "-1", false, 0xFFFFFFFF, ""},
                    ValidationCase{"Edit17", "0x100000000", false, 0xFFFFFFFF, ""},
                    ValidationCase{"Edit17", "abc", false, 0, ""},
                    ValidationCase{"Edit19", "0x12345678", false, 0x12345678, ""}));

TEST(FieldRules, PagesHoldTheirFieldsInCalculationOrder) {
    const auto fieldsOf = [](int page) {
        std::string names;
        for (const FieldRule& rule : FieldsOfPage(page)) {
            names += std::string(rule.field) + " ";
        }
        return names;
    };
    EXPECT_EQ(fieldsOf(Srdo1Page), "Edit1 Edit2 Edit29 Edit3 Edit4 ");
    EXPECT_EQ(fieldsOf(Srdo2Page), "Edit21 Edit22 Edit30 Edit23 Edit24 ");
    EXPECT_EQ(fieldsOf(PositionPage), "Edit20 Edit17 ");
    EXPECT_EQ(fieldsOf(SpeedPage), "Edit18 Edit19 Edit25 Edit26 Edit27 Edit28 ");
    EXPECT_EQ(fieldsOf(InfoPage), "");
    EXPECT_EQ(fieldsOf(-1), "");
    EXPECT_EQ(fieldsOf(5), "");
}

TEST(FieldRules, DefaultsAreAcceptedAndResetTextsGiveTheSubstitute) {
    for (int page = 0; page < kPageCount; ++page) {
        for (const FieldRule& rule : FieldsOfPage(page)) {
            SCOPED_TRACE(std::string(rule.field));
            EXPECT_TRUE(
                IsAccepted(rule, ConvertFieldText(Utf16(rule.defaultText), rule.conversion)));
            EXPECT_TRUE(IsAccepted(rule, rule.substitute));
            if (!rule.resetText.empty()) {
                EXPECT_EQ(ConvertFieldText(Utf16(rule.resetText), rule.conversion),
                          rule.substitute);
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
            EXPECT_EQ(rule.resetText.empty(), preset) << rule.field;
            EXPECT_EQ(rule.conversion == Conversion::Unsigned, preset) << rule.field;
        }
    }
}

} // namespace
} // namespace tessarel

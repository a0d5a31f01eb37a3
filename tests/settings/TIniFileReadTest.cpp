/*
 * Pins down how TIniFile::ReadInteger parses a settings file. A table of file contents is each
 * written to a fresh folder and read for one key of section Form against a default of 100.
 * Separate tests cover a missing file, a single read per TIniFile object, and the file size limit.
 * Together they show the accepted value format: optional blanks around key and value, an optional
 * sign, decimal digits only, and the full int32 range. Any other value gives the default.
 */
#include "settings/EIniFileException.h"
#include "settings/TIniFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>

namespace tessarel {
namespace {

// Differs from every value a file in the table supplies, so a default cannot be mistaken for a
// parsed value.
constexpr std::int32_t kDefault = 100;

struct ReadCase {
    const char* name;
    std::string_view file;
    std::string_view key; // in the section "Form"
    std::int32_t expected;
};

void PrintTo(const ReadCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class TIniFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TIniFileRead, GivesTheValueOrTheDefault) {
    const testing::TemporaryFolder folder;
    const std::string path = folder.File("Durnask_CAN.ini");
    testing::WriteBytes(path, GetParam().file);
    EXPECT_EQ(TIniFile(path).ReadInteger("Form", GetParam().key, kDefault), GetParam().expected);
}

// The bounds of the accepted range: two_to_the_31 (2147483648) and below_smallest (-2147483649)
// sit one past them and give the default.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The table also shows several matching rules. Section and key names match regardless of case.
// Only the first [Form] section counts, and within it the first matching key. A UTF-8 byte order
// mark is skipped only at the very start of the file; an incomplete one leaves the first line as
// text.
INSTANTIATE_TEST_SUITE_P(
    Files, TIniFileRead,
    ::testing::Values(
        ReadCase{"plain", "[Form]\r\nTop=42\r\nLeft=17\r\n", "Left", 17},
        ReadCase{"empty_file", "", "Top", kDefault},
        ReadCase{"empty_value", "[Form]\r\nTop=\r\n", "Top", kDefault},
        ReadCase{"blank_value", "[Form]\r\nTop= \t \r\n", "Top", kDefault},
        ReadCase{"other_key_after_empty_value", "[Form]\r\nTop=\r\nLeft=-5\r\n", "Left", -5},
        ReadCase{"letters", "[Form]\r\nTop=abc\r\n", "Top", kDefault},
        ReadCase{"digits_then_letters", "[Form]\r\nTop=12px\r\n", "Top", kDefault},
        ReadCase{"two_to_the_31", "[Form]\r\nTop=2147483648\r\n", "Top", kDefault},
        ReadCase{"largest", "[Form]\r\nTop=2147483647\r\n", "Top", kMax},
        ReadCase{"smallest", "[Form]\r\nTop=-2147483648\r\n", "Top", kMin},
        ReadCase{"below_smallest", "[Form]\r\nTop=-2147483649\r\n", "Top", kDefault},
        ReadCase{"many_digits", "[Form]\r\nTop=100000000000000000000000042\r\n", "Top", kDefault},
        ReadCase{"negative", "[Form]\r\nTop=-20000\r\n", "Top", -20000},
        ReadCase{"plus_sign", "[Form]\r\nTop=+42\r\n", "Top", 42},
        ReadCase{"leading_zeros", "[Form]\r\nTop=0042\r\n", "Top", 42},
        ReadCase{"sign_alone", "[Form]\r\nTop=-\r\n", "Top", kDefault},
        ReadCase{"sign_then_blank", "[Form]\r\nTop=- 4\r\n", "Top", kDefault},
        ReadCase{"blanks_around", "[Form]\r\n  Top \t= \t42 \t\r\n", "Top", 42},
        ReadCase{"blank_inside", "[Form]\r\nTop=4 2\r\n", "Top", kDefault},
        ReadCase{"hexadecimal", "[Form]\r\nTop=0x2A\r\n", "Top", kDefault},
        ReadCase{"second_equals_sign", "[Form]\r\nTop=4=2\r\n", "Top", kDefault},
        ReadCase{"mixed_case", "[fOrM]\r\ntOP=42\r\n", "Top", 42},
        ReadCase{"lf_only", "[Form]\nLeft=1\nTop=42\n", "Top", 42},
        ReadCase{"no_final_line_end", "[Form]\r\nTop=42", "Top", 42},
        ReadCase{"blanks_in_section_line", "  [ Form ]  \r\nTop=42\r\n", "Top", 42},
        ReadCase{"key_in_other_section", "[App]\r\nTop=42\r\n[Form]\r\nLeft=1\r\n", "Top",
                 kDefault},
        ReadCase{"key_before_any_section", "Top=42\r\n[Form]\r\nLeft=1\r\n", "Top", kDefault},
        ReadCase{"longer_key", "[Form]\r\nTopmost=42\r\n", "Top", kDefault},
        ReadCase{"commented_out", "[Form]\r\n;Top=42\r\n", "Top", kDefault},
        ReadCase{"first_of_two_keys", "[Form]\r\nTop=42\r\nTop=43\r\n", "Top", 42},
        ReadCase{"utf8_byte_order_mark", "\xEF\xBB\xBF[Form]\r\nTop=42\r\n", "Top", 42},
        ReadCase{"byte_order_mark_later_is_text", "[App]\r\n\xEF\xBB\xBF[Form]\r\nTop=42\r\n",
                 "Top", kDefault},
        ReadCase{"half_a_byte_order_mark", "\xEF\xBB[Form]\r\nTop=42\r\n", "Top", kDefault},
        ReadCase{"only_first_of_two_sections", "[Form]\r\nLeft=1\r\n[Form]\r\nTop=42\r\n", "Top",
                 kDefault}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// Reading a missing file gives the defaults and must not create the file or anything else in the
// folder.
TEST(TIniFileNoFile, ReadsDefaultsAndCreatesNothing) {
    const testing::TemporaryFolder folder;
    const std::string path = folder.File("Durnask_CAN.ini");
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Form", "Top", 100), 100);
    EXPECT_EQ(ini.ReadInteger("App", "Sprache", 1), 1);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(TIniFileOneRead, ReadsTheFileOnceForAllItsReads) {
    const testing::TemporaryFolder folder;
    const std::string path = folder.File("Durnask_CAN.ini");
    testing::WriteBytes(path, "[Form]\r\nTop=5\r\nLeft=6\r\n");
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Form", "Top", kDefault), 5);
    testing::WriteBytes(path, "[Form]\r\nTop=7\r\nLeft=8\r\n");
    // One object reads the file once, by its first ReadInteger at the latest: it still sees Left=6
    // after the file changed, while a fresh object sees 8.
    EXPECT_EQ(ini.ReadInteger("Form", "Left", kDefault), 6); // as the first read found it
    EXPECT_EQ(TIniFile(path).ReadInteger("Form", "Left", kDefault), 8);
}

TEST(TIniFileTooLarge, IsNotReadAndNotReplaced) {
    const testing::TemporaryFolder folder;
    const std::string path = folder.File("Durnask_CAN.ini");
    std::string bytes = "[Form]\r\nTop=5\r\n";
    // Padding with newlines to one byte over kSettingsFileLimit keeps [Form] at the start, so the
    // default on read can come only from the size.
    bytes.resize(TIniFile::kSettingsFileLimit + 1, '\n');
    testing::WriteBytes(path, bytes);
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Form", "Top", kDefault), kDefault);
    // A file too large to read is not rewritten either, since a rewrite would drop its unread
    // contents; its bytes stay as they were.
    EXPECT_THROW(ini.WriteInteger("Form", "Top", 9), EIniFileException);
    EXPECT_EQ(testing::ReadBytes(path), bytes);
    bytes.pop_back(); // at the limit: a settings file still
    testing::WriteBytes(path, bytes);
    EXPECT_EQ(TIniFile(path).ReadInteger("Form", "Top", kDefault), 5);
}

} // namespace
} // namespace tessarel

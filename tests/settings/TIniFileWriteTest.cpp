/*
 * Pins down the bytes that TIniFile and TMemIniFile write. A table of starting files and writes is
 * run twice: once as separate TIniFile writes, and once as TMemIniFile writes followed by a single
 * UpdateFile. Both runs must give the same expected bytes. The table shows that untouched lines
 * keep their bytes and a changed key is replaced where it stands, with the blanks around its value
 * dropped. A new key goes after the section's last key, a new section goes at the end, and the
 * file's line-end style is kept. A last test checks that a refused UpdateFile throws, keeps the
 * pending values, and succeeds when tried again.
 */
#include "settings/EIniFileException.h"
#include "settings/TIniFile.h"
#include "settings/TMemIniFile.h"
#include "tests/support/ExpectThrowMessage.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

namespace tessarel {
namespace {

struct Write {
    std::string_view section;
    std::string_view key;
    std::int32_t value;
};

struct WriteCase {
    const char* name;
    std::optional<std::string_view> before; // nullopt: no file
    std::vector<Write> writes;              // each key once, so each reads back
    std::string_view after;
};

void PrintTo(const WriteCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class TIniFileWrite : public ::testing::TestWithParam<WriteCase> {};

// Each write uses a fresh TIniFile, so the file is read and rewritten once per write; the reads
// afterwards, with a default of 12345, prove that every written key parses back.
TEST_P(TIniFileWrite, ChangesOnlyTheWrittenKeys) {
    const testing::TemporaryFolder folder;
    const std::string path = folder.File("Durnask_CAN.ini");
    if (GetParam().before) {
        testing::WriteBytes(path, *GetParam().before);
    }
    for (const Write& write : GetParam().writes) {
        TIniFile(path).WriteInteger(write.section, write.key, write.value);
    }
    EXPECT_EQ(testing::ReadBytes(path), GetParam().after);
    for (const Write& write : GetParam().writes) {
        EXPECT_EQ(TIniFile(path).ReadInteger(write.section, write.key, 12345), write.value)
            << write.section << '/' << write.key;
    }
}

// The close's way: every write kept until one update puts them all in.
TEST_P(TIniFileWrite, OneUpdateLeavesTheBytesOfTheWritesOneByOne) {
    const testing::TemporaryFolder folder;
    const std::string path = folder.File("Durnask_CAN.ini");
    if (GetParam().before) {
        testing::WriteBytes(path, *GetParam().before);
    }
    TMemIniFile ini(path);
    for (const Write& write : GetParam().writes) {
        ini.WriteInteger(write.section, write.key, write.value);
    }
    // TMemIniFile holds the writes in memory: until UpdateFile, the file must be exactly as
    // before, or still absent.
    EXPECT_EQ(std::filesystem::exists(path), GetParam().before.has_value());
    if (GetParam().before) {
        EXPECT_EQ(testing::ReadBytes(path), *GetParam().before);
    }
    ini.UpdateFile();
    EXPECT_EQ(testing::ReadBytes(path), GetParam().after);
}

// CRLF throughout: a file created from nothing gets CRLF line ends.
constexpr std::string_view kWindowsFile = "[Form]\r\nTop=120\r\nLeft=-30\r\n[App]\r\nSprache=0\r\n";
// Applied in this order to an empty or missing file, these writes give exactly kWindowsFile.
const std::vector<Write> kCloseWrites = {
    {"Form", "Top", 120}, {"Form", "Left", -30}, {"App", "Sprache", 0}};

// A key goes in after the section's last key line. In other_lines_kept_byte_for_byte, Left=3 goes
// after "Width = 300" and before the blank line. In key_into_a_section_without_keys, Left=3 goes
// right after the header. A missing final line end, as after x=y, is added before a section is
// appended.
INSTANTIATE_TEST_SUITE_P(
    Files, TIniFileWrite,
    ::testing::Values(
        WriteCase{"from_nothing", std::nullopt, kCloseWrites, kWindowsFile},
        WriteCase{"from_an_empty_file", "", kCloseWrites, kWindowsFile},
        WriteCase{"same_values_again", kWindowsFile, kCloseWrites, kWindowsFile},
        WriteCase{"replaced_where_it_stands",
                  "[App]\r\nSprache=1\r\n[Form]\r\nLeft=5\r\nTop=6\r\n",
                  {{"Form", "Top", 7}, {"App", "Sprache", 0}},
                  "[App]\r\nSprache=0\r\n[Form]\r\nLeft=5\r\nTop=7\r\n"},
        WriteCase{"other_lines_kept_byte_for_byte",
                  "; settings\r\n[Other]\r\n  name = some value \t\r\nbare line\r\n\r\n"
                  "[Form]\r\nTop=1\r\nWidth = 300\r\n\r\n; the rest\r\n[Last]\r\nx=y",
                  {{"Form", "Top", 2}, {"Form", "Left", 3}, {"App", "Sprache", 0}},
                  "; settings\r\n[Other]\r\n  name = some value \t\r\nbare line\r\n\r\n"
                  "[Form]\r\nTop=2\r\nWidth = 300\r\nLeft=3\r\n\r\n; the rest\r\n[Last]\r\nx=y\r\n"
                  "[App]\r\nSprache=0\r\n"},
        WriteCase{"spelling_of_names_kept",
                  "[FORM]\r\ntop=1\r\n",
                  {{"Form", "Top", 2}, {"form", "LEFT", 3}},
                  "[FORM]\r\ntop=2\r\nLEFT=3\r\n"},
        WriteCase{"blanks_around_the_value_dropped",
                  "[Form]\r\n  Top \t= 1 \r\n",
                  {{"Form", "Top", 2}},
                  "[Form]\r\n  Top=2\r\n"},
        WriteCase{"key_into_a_section_without_keys",
                  "[Form]\r\n; none yet\r\n[App]\r\nSprache=1\r\n",
                  {{"Form", "Left", 3}},
                  "[Form]\r\nLeft=3\r\n; none yet\r\n[App]\r\nSprache=1\r\n"},
        WriteCase{"key_after_a_last_line_without_end",
                  "[Form]\r\nTop=1",
                  {{"Form", "Left", 3}},
                  "[Form]\r\nTop=1\r\nLeft=3\r\n"},
        WriteCase{"key_after_a_last_line_ending_in_cr",
                  "[Form]\r\nTop=1\r",
                  {{"Form", "Left", 3}},
                  "[Form]\r\nTop=1\r\nLeft=3\r\n"},
        WriteCase{"section_after_a_last_line_without_end",
                  "[Other]\r\nx=1",
                  {{"App", "Sprache", 0}},
                  "[Other]\r\nx=1\r\n[App]\r\nSprache=0\r\n"},
        WriteCase{"lf_only_file_stays_lf_only",
                  "[Form]\nTop=1\n",
                  {{"Form", "Top", 2}, {"Form", "Left", 3}, {"App", "Sprache", 0}},
                  "[Form]\nTop=2\nLeft=3\n[App]\nSprache=0\n"},
        WriteCase{"invalid_value_replaced",
                  "[Form]\r\nTop=abc\r\n",
                  {{"Form", "Top", 5}},
                  "[Form]\r\nTop=5\r\n"},
        WriteCase{"first_of_two_keys_replaced",
                  "[Form]\r\nTop=1\r\nTop=9\r\n",
                  {{"Form", "Top", 2}},
                  "[Form]\r\nTop=2\r\nTop=9\r\n"},
        WriteCase{"byte_order_mark_kept_and_section_found", "\xEF\xBB\xBF[Form]\r\nTop=1\r\n",
                  kCloseWrites,
                  "\xEF\xBB\xBF[Form]\r\nTop=120\r\nLeft=-30\r\n[App]\r\nSprache=0\r\n"},
        WriteCase{"byte_order_mark_alone",
                  "\xEF\xBB\xBF",
                  {{"App", "Sprache", 0}},
                  "\xEF\xBB\xBF[App]\r\nSprache=0\r\n"},
        WriteCase{"extremes",
                  std::nullopt,
                  {{"Form", "Top", std::numeric_limits<std::int32_t>::min()},
                   {"Form", "Left", std::numeric_limits<std::int32_t>::max()}},
                  "[Form]\r\nTop=-2147483648\r\nLeft=2147483647\r\n"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

// A directory at the path makes UpdateFile fail. Once the directory is removed, the same object
// writes both values, so a failed update keeps everything written so far.
TEST(TMemIniFileRefused, ThrowsFromTheUpdateAndTriesAgainWithTheValuesKept) {
    const testing::TemporaryFolder folder;
    const std::string path = folder.File("Durnask_CAN.ini");
    std::filesystem::create_directory(path);
    TMemIniFile ini(path);
    ini.WriteInteger("Form", "Top", 7);
    ini.WriteInteger("App", "Sprache", 0);
    EXPECT_THROW_MSG(ini.UpdateFile(), EIniFileException,
                     "In " + path + " kann nicht geschrieben werden");
    // The failed update put nothing inside the directory that stood in the file's place.
    EXPECT_TRUE(std::filesystem::is_empty(path));
    std::filesystem::remove(path);
    ini.UpdateFile();
    EXPECT_EQ(testing::ReadBytes(path), "[Form]\r\nTop=7\r\n[App]\r\nSprache=0\r\n");
}

} // namespace
} // namespace tessarel

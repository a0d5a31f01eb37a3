/*
 * These tests cover how DCF text is split into sections and keys. ParseSectionName maps a section
 * name to an object address, accepting a four-hex-digit index with an optional "sub" suffix in any
 * case. UsualSectionName writes an address back in one fixed spelling. DcfSections is built once
 * from the whole text and then answers lookups by address or by name regardless of case, always
 * returning the first section or key. It also reports repeats at the line of the first repeat,
 * counts lines that other INI readers would split differently, and gives the file's line end,
 * blank-line habit and compact objects.
 */
#include "dcf/DcfSections.h"

#include "ini/IniText.h"

#include <gtest/gtest.h>

namespace tessarel::dcf {
namespace {

// The sub-index is one or two hex digits, with a leading zero allowed. "100" would be 0x100, wider
// than one byte, and is refused along with any extra character or space.
TEST(DcfSectionName, NamesAnObjectOrOneOfItsSubIndices) {
    EXPECT_EQ(ParseSectionName("1301"), (check::ObjectAddress{0x1301, std::nullopt}));
    EXPECT_EQ(ParseSectionName("1301sub5"), (check::ObjectAddress{0x1301, 5}));
    EXPECT_EQ(ParseSectionName("13ffSUB2"), (check::ObjectAddress{0x13FF, 2}));
    EXPECT_EQ(ParseSectionName("13FFSub02"), (check::ObjectAddress{0x13FF, 2}));
    EXPECT_EQ(ParseSectionName("1381subA"), (check::ObjectAddress{0x1381, 10}));
    EXPECT_EQ(ParseSectionName("1381subff"), (check::ObjectAddress{0x1381, 255}));
    for (const char* other : {"DeviceInfo", "130", "13011", "1301sub", "1301sub100", "1301sub-1",
                              "1301 sub5", "1301Value", "G301", "1301sub5x", ""}) {
        EXPECT_EQ(ParseSectionName(other), std::nullopt) << other;
    }
}

TEST(DcfSectionName, UsualSpellingOfAnAddress) {
    // The index is written in upper-case hex with "sub" in lower case. The sub-index is written in
    // hex without a leading zero, so 10 becomes A.
    EXPECT_EQ(UsualSectionName({0x13FF, 1}), "13FFsub1");
    EXPECT_EQ(UsualSectionName({0x1381, 10}), "1381subA");
    EXPECT_EQ(UsualSectionName({0x6101, std::nullopt}), "6101");
}

TEST(IniSectionNames, ListsEverySectionLineInOrder) {
    const std::vector<std::string_view> names =
        IniSectionNames("top=1\r\n[ A ]\r\n;[B]\r\nk=[C]\r\n[a]\n[D\n  [E]x\n");
    EXPECT_EQ(names, (std::vector<std::string_view>{"A", "a", "E"}));
}

TEST(DcfSections, FindsObjectsUnderAnySpellingAndReportsRepeats) {
    // The lines are: 1 [1301], 2 [1301SUB5], 3 x=1, 4 [6101sub1], 5 [1301sub05], 6 [1301sub5], 7
    // and 8 [1381sub1]. NameOf gives the spelling of the first section found.
    const DcfSections sections("[1301]\n[1301SUB5]\nx=1\n[6101sub1]\n[1301sub05]\n[1301sub5]\n"
                               "[1381sub1]\n[1381sub1]\n");
    EXPECT_EQ(sections.NameOf({0x1301, 5}), "1301SUB5");
    EXPECT_EQ(sections.NameOf({0x1301, std::nullopt}), "1301");
    EXPECT_EQ(sections.NameOf({0x1301, 1}), std::nullopt);
    EXPECT_TRUE(sections.HoldsObject(0x1301));
    EXPECT_TRUE(sections.HoldsObject(0x6101)); // through a sub-index alone
    EXPECT_FALSE(sections.HoldsObject(0x6100));
    std::vector<std::pair<check::ObjectAddress, std::size_t>> repeats;
    for (const DcfSections::Repeat& repeat : sections.Repeated()) {
        repeats.emplace_back(repeat.address, repeat.section->line);
    }
    // Each once, at the first section that repeats it.
    EXPECT_EQ(repeats, (std::vector<std::pair<check::ObjectAddress, std::size_t>>{
                           {{0x1301, 5}, 5}, {{0x1381, 1}, 8}}));
    // RepeatOf finds the same entry as Repeated, and gives nullptr for an address that occurs
    // once.
    EXPECT_EQ(sections.RepeatOf({0x1381, 1})->section->line, 8u);
    EXPECT_EQ(sections.RepeatOf({0x6101, 1}), nullptr);
}

TEST(DcfSections, FindTheSecondSectionOfAName) {
    const DcfSections sections("[DeviceComissioning]\nNodeID=1\n[1381Value]\n1=0x61200108\n"
                               "[devicecomissioning]\nNodeID=0x21\n[DeviceComissioning]\n");
    const DcfSection* second = sections.RepeatNamed("DEVICECOMISSIONING");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->line, 5u);
    EXPECT_EQ(second->Key("NodeID")->value, "0x21");
    EXPECT_EQ(sections.Named("DeviceComissioning")->Key("NodeID")->value, "1");
    EXPECT_EQ(sections.RepeatNamed("1381Value"), nullptr);
}

// Lines another reader may take as a key, or as another key, where these sections see
// none: each kind by its first line and its number.
TEST(DcfSections, TellTheLinesOtherReadersTakeOtherwise) {
    using Kind = UnclearLines::Kind;
    struct Case {
        const char* line;
        std::optional<Kind> kind;
    };
    for (const Case& c :
         {Case{"ParameterValue:0x101", Kind::NoKey}, Case{"[1800sub1", Kind::NoKey},
          Case{"\v", Kind::NoKey}, Case{";x\rParameterValue=0x101", Kind::CarriageReturn},
          Case{"ParameterValue=0x101\r ", Kind::CarriageReturn},
          Case{"ParameterValue\v=0x101", Kind::NameReadOtherwise},
          Case{"ParameterValue:x=0x101", Kind::NameReadOtherwise},
          Case{"[1800sub1\v]", Kind::NameReadOtherwise}, Case{"; a comment: with \v", std::nullopt},
          Case{" \t ", std::nullopt}, Case{"CreationTime=10:30AM", std::nullopt},
          Case{"=", std::nullopt}, Case{"[1800sub1] TPDO 1", std::nullopt}}) {
        const std::string text = std::string("[1800sub1]\r\nA=1\r\n") + c.line + "\r\nB=2\r\n" +
                                 c.line + "\r\n[1800sub2]\r";
        const DcfSections sections(text);
        // Every kind is checked, so a line must raise exactly its own kind and leave the other
        // counts at 0.
        for (int kind = 0; kind < UnclearLines::kKinds; ++kind) {
            const UnclearLines& lines = sections.Unclear(static_cast<Kind>(kind));
            EXPECT_EQ(lines.count, c.kind == kind ? 2u : 0u) << c.line << ", kind " << kind;
            if (c.kind == kind) {
                EXPECT_EQ(lines.firstLine, 3u) << c.line;
            }
        }
    }
}

TEST(DcfSections, KeysKeepTheirLinesAndTheFirstOfANameCounts) {
    // Lines are numbered across the CRLF ends and blank lines, which puts [1018sub1] at 5 and its
    // first key at 6. Key names match regardless of case, the first of a repeated name wins, and
    // the spaces around "=" are trimmed.
    const DcfSections sections("; comment\r\n[1018]\r\nSubNumber = 2\r\n\r\n[1018sub1]\r\n"
                               "DefaultValue=1\r\ndefaultvalue=2\r\n\r\n[Comments]\r\nLines=0");
    const DcfSection* section = sections.At({0x1018, 1});
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->line, 5u);
    const DcfKey* key = section->Key("DEFAULTVALUE");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->value, "1");
    EXPECT_EQ(key->line, 6u);
    EXPECT_EQ(sections.At({0x1018, std::nullopt})->Key("SubNumber")->value, "2");
    EXPECT_EQ(sections.Named("COMMENTS")->keys.size(), 1u);
    EXPECT_FALSE(sections.Named("Comments")->keysEndEnded); // the last line has no end
    EXPECT_EQ(sections.LineEnd(), "\r\n");
    EXPECT_TRUE(sections.BlankLineBetweenSections());
    // Here [A] is followed by [B] with no blank line between them, so the file does not keep blank
    // lines between sections.
    EXPECT_FALSE(DcfSections("[A]\nx=1\n[B]\n\n[C]\n[D]\n").BlankLineBetweenSections());
}

TEST(DcfSections, ReadsTheCompactForm) {
    const DcfSections sections("[1381]\nCompactSubObj=8\n[1381value]\nNrOfEntries=2\n"
                               "1=0x61200108\n0x3=0x61200208\n[1600]\nCompactSubObj=0\n");
    const std::optional<CompactObject> compact = sections.Compact(0x1381);
    ASSERT_TRUE(compact);
    EXPECT_EQ(compact->highestSubIndex, 8);
    EXPECT_EQ(compact->Value(1)->value, "0x61200108");
    EXPECT_EQ(compact->Value(3)->line, 6u);
    EXPECT_EQ(compact->Value(2), nullptr);
    EXPECT_FALSE(sections.Compact(0x1600)); // 0 means written out by sub-index
    EXPECT_FALSE(sections.Compact(0x1382));
}

} // namespace
} // namespace tessarel::dcf

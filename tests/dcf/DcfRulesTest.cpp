// The rules across fields and objects and the files that read two ways, each with the
// smallest file that shows it.
#include "dcf/DcfCheck.h"
#include "dcf/DcfSign.h"
#include "signature/SignatureRecord.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace tessarel::dcf {
namespace {

using Problem = check::Finding::Problem;

// One SRDO written out by sub-index with its fixed mapping.
std::string Srdo(int page, std::string_view direction, std::string_view cobId1,
                 std::string_view cobId2) {
    // Srdo1Page selects objects 1301 and 1381, and any other page selects 1302 and 1382. Sub-index
    // 1 takes the direction, sub-indices 2 and 3 take fixed values, and sub-indices 5 and 6 take
    // the two COB-IDs. Sub-index 4 is left out, so a case can add a transmission type by appending
    // its own [1301sub4] section.
    const std::string object = page == Srdo1Page ? "1301" : "1302";
    const std::string mapping = page == Srdo1Page ? "1381" : "1382";
    std::string text = "[" + object + "sub1]\nParameterValue=" + std::string(direction) + "\n[" +
                       object + "sub2]\nParameterValue=25\n[" + object +
                       "sub3]\nParameterValue=20\n[" + object +
                       "sub5]\nParameterValue=" + std::string(cobId1) + "\n[" + object +
                       "sub6]\nParameterValue=" + std::string(cobId2) + "\n";
    // The mapping comes from SrdoMapping, so the written-out entries are exactly the ones the
    // check expects. Sub-index 0 holds their count, and entries 1 to n follow in decimal through
    // std::to_string.
    const std::span<const std::uint32_t> entries = SrdoMapping(page);
    text += "[" + mapping + "sub0]\nParameterValue=" + std::to_string(entries.size()) + "\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        text += "[" + mapping + "sub" + std::to_string(i + 1) +
                "]\nParameterValue=" + std::to_string(entries[i]) + "\n";
    }
    return text;
}

// Per TheValidFlagIsANoteNeverAFinding, leaving 13FE out or setting it to 0x00 draws a note. This
// value draws none, so cases built on kValid see only their own findings.
const std::string kValid = "[13FE]\nParameterValue=0xA5\n";
const std::string kSrdo1 = Srdo(Srdo1Page, "1", "0x101", "0x102");
// SRDO 1 on 0x101 and 0x102 at node 1, with the node ID in COB-IDs.
const std::string kSrdo1ByNode = Srdo(Srdo1Page, "1", "$NODEID+0x100", "$NODEID+0x101");

// SRDO 1 with its mapping in the compact form, the line of sub-index 8 as given.
std::string CompactSrdo1(std::string_view eighth) {
    // Keeps everything before the first "[1381" section, which is the SRDO parameters, and drops
    // the written-out mapping. It is replaced by CompactSubObj=8 and a [1381Value] section holding
    // entries 1 to 7. The caller supplies the eighth line, so cases can spell its sub-index in
    // different ways.
    std::string text = kSrdo1.substr(0, kSrdo1.find("[1381"));
    text += "[1381]\nCompactSubObj=8\n[1381Value]\n";
    const std::span<const std::uint32_t> entries = SrdoMapping(Srdo1Page);
    // The bound i + 1 < size writes every entry but the last. With the eight entries that
    // CompactSubObj=8 declares, that is 1= to 7=.
    for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
        text += std::to_string(i + 1) + "=" + std::to_string(entries[i]) + "\n";
    }
    return text + std::string(eighth) + "\n";
}
// This is "8=" followed by the decimal of the eighth mapping entry, which is the line CompactSrdo1
// leaves out. Cases call substr(2) on it to reuse the bare value under another sub-index spelling.
const std::string kEighthEntry = "8=" + std::to_string(SrdoMapping(Srdo1Page)[7]);

// Only the first occurrence is replaced. The text must contain from: if find returns npos,
// std::string::replace throws std::out_of_range.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    return text.replace(text.find(from), from.size(), to);
}

// Every finding of a case must have this problem and this object index. The full address,
// including the sub-index, and the quoted text are checked only on the first finding.
struct RuleCase {
    const char* name;
    std::string text;
    Problem problem;
    check::ObjectAddress address;
    const char* found; // the text the finding quotes
    std::size_t count; // findings of that problem
};

// Lets gtest name a failing case by its name field in output instead of dumping the struct.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class DcfRuleTest : public testing::TestWithParam<RuleCase> {};

TEST_P(DcfRuleTest, IsAFindingOnTheValueThatBreaksIt) {
    const RuleCase& c = GetParam();
    // No node ID is passed, so every $NODEID in the text can only resolve through the file's own
    // [DeviceComissioning] section.
    const check::ConfigurationCheck check = CheckDcf(c.text, std::nullopt);
    // ASSERT rather than EXPECT, so findings[0] below is never read from an empty vector when
    // count is nonzero.
    ASSERT_EQ(check.findings.size(), c.count);
    for (const check::Finding& finding : check.findings) {
        EXPECT_EQ(finding.problem, c.problem);
        EXPECT_EQ(finding.address.index, c.address.index);
    }
    EXPECT_EQ(check.findings[0].address, c.address);
    EXPECT_EQ(check.findings[0].text, c.found);
    ASSERT_TRUE(check.findings[0].line.has_value());
}

// In SrdoCollision, both findings must sit on 0x1302, because the loop checks every finding's
// index. In EmcyCollision, NodeID=2 plus 0x100 gives 0x102, which hits sub-index 6. RepeatedKey
// injects a lowercase duplicate key, and the second value 0x103 is quoted. NodeIdTwice matters
// only because the SRDO uses $NODEID: 1 and 0x21 give different COB-IDs. In
// OctalOrDecimalSubIndex, "010" is addressed at 8, the octal reading. A decimal reader would see
// 10. "08" exists only for a decimal reader, while "0x8" is 8 for every reader, so it is a plain
// repeat.
INSTANTIATE_TEST_SUITE_P(
    Rules, DcfRuleTest,
    testing::Values(
        RuleCase{"CobIdPair",
                 kValid + Srdo(Srdo1Page, "1", "0x101", "0x110"),
                 Problem::CobIdPair,
                 {0x1301, 6},
                 "0x110",
                 1},
        RuleCase{"SrdoCollision",
                 kValid + kSrdo1 + Srdo(Srdo2Page, "1", "0x101", "0x102"),
                 Problem::SrdoCollision,
                 {0x1302, 5},
                 "0x101",
                 2},
        RuleCase{"PdoCollision",
                 kValid + kSrdo1 + "[1800sub1]\nParameterValue=0x40000101\n",
                 Problem::CobIdCollision,
                 {0x1301, 5},
                 "0x101",
                 1},
        RuleCase{"EmcyCollision",
                 kValid + kSrdo1 +
                     "[DeviceComissioning]\nNodeID=2\n[1014]\nDefaultValue=$NODEID+0x100\n",
                 Problem::CobIdCollision,
                 {0x1301, 6},
                 "0x102",
                 1},
        RuleCase{"SyncCollision",
                 kValid + kSrdo1 + "[1005]\nParameterValue=0x101\n",
                 Problem::CobIdCollision,
                 {0x1301, 5},
                 "0x101",
                 1},
        RuleCase{"TimeCollision",
                 kValid + kSrdo1 + "[1012]\nParameterValue=0x102\n",
                 Problem::CobIdCollision,
                 {0x1301, 6},
                 "0x102",
                 1},
        RuleCase{"TransmissionType",
                 kValid + kSrdo1 + "[1301sub4]\nParameterValue=255\n",
                 Problem::TransmissionType,
                 {0x1301, 4},
                 "255",
                 1},
        RuleCase{"RepeatedKey",
                 kValid + Srdo(Srdo1Page, "1", "0x101\nparametervalue=0x103", "0x102"),
                 Problem::RepeatedKey,
                 {0x1301, 5},
                 "0x103",
                 1},
        RuleCase{"RepeatedCompactValue",
                 kValid + kSrdo1 + "[13FF]\nCompactSubObj=1\n[13FFValue]\n1=0x250D\n01=0x250C\n",
                 Problem::RepeatedKey,
                 {0x13FF, 1},
                 "0x250C",
                 1},
        RuleCase{"TwoPlaces",
                 kValid + kSrdo1 +
                     "[13FF]\nCompactSubObj=1\n[13FFValue]\n1=0x250C\n[13FFsub1]\nParameterValue="
                     "0x250D\n",
                 Problem::TwoPlaces,
                 {0x13FF, 1},
                 "0x250C",
                 1},
        // The node ID that every $NODEID stands for, read two ways.
        RuleCase{"NodeIdTwice",
                 kValid + "[DeviceComissioning]\nNodeID=1\nNodeID=0x21\n" + kSrdo1ByNode,
                 Problem::RepeatedKey,
                 {},
                 "0x21",
                 1},
        RuleCase{"CommissioningTwice",
                 kValid + "[DeviceComissioning]\nNodeID=1\n[DeviceComissioning]\nNodeID=0x21\n" +
                     kSrdo1ByNode,
                 Problem::Repeated,
                 {},
                 "",
                 1},
        RuleCase{"CommissioningTwiceInAnotherCase",
                 kValid + "[DeviceComissioning]\nNodeID=1\n[devicecomissioning]\nNodeID=0x21\n" +
                     kSrdo1ByNode,
                 Problem::Repeated,
                 {},
                 "",
                 1},
        RuleCase{"BothSpellingsOfCommissioning",
                 kValid + "[DeviceComissioning]\nNodeID=1\n[DeviceCommissioning]\nNodeID=0x21\n" +
                     kSrdo1ByNode,
                 Problem::TwoPlaces,
                 {},
                 "0x21",
                 1},
        // Compact values read two ways.
        RuleCase{"CompactValuesTwice",
                 kValid + CompactSrdo1(kEighthEntry) + "[1381Value]\n" + kEighthEntry + "\n",
                 Problem::Repeated,
                 {0x1381, std::nullopt},
                 "",
                 1},
        RuleCase{"OctalOrDecimalSubIndex",
                 kValid + CompactSrdo1("010=" + kEighthEntry.substr(2)),
                 Problem::SubIndexUnclear,
                 {0x1381, 8},
                 "010",
                 1},
        RuleCase{"SubIndexOnlyADecimalReaderSees",
                 kValid + CompactSrdo1(kEighthEntry + "\n08=0x61210409"),
                 Problem::SubIndexUnclear,
                 {0x1381, 8},
                 "08",
                 1},
        RuleCase{"HexadecimalBesideDecimalSubIndex",
                 kValid + CompactSrdo1(kEighthEntry + "\n0x8=0x61210409"),
                 Problem::RepeatedKey,
                 {0x1381, 8},
                 "0x61210409",
                 1},
        // Lines other readers take as keys, in another service's section and in the SRDO's.
        RuleCase{"NoKeyLine",
                 kValid + kSrdo1 + "[1800sub1]\nParameterValue:0x101\n",
                 Problem::NoKeyLine,
                 {},
                 "",
                 1},
        RuleCase{"CarriageReturnInAComment",
                 kValid + kSrdo1 + "[1800sub1]\n;x\rParameterValue=0x101\n",
                 Problem::LoneCarriageReturn,
                 {},
                 "",
                 1},
        RuleCase{"VerticalTabInAName",
                 kValid + Srdo(Srdo1Page, "1", "0x101\nParameterValue\v=0x111", "0x102"),
                 Problem::NameReadOtherwise,
                 {},
                 "",
                 1}));

// A COB-ID of another service that another reader may take for an SRDO's: the forms that
// read as a collision elsewhere, and the section twice, whichever copy collides.
struct UnclearCobIdCase {
    const char* name;
    // These entries are appended after kValid and kSrdo1. The test derives the expected object
    // index from them: 0x1014 if they start with [1014], otherwise 0x1800.
    std::string entries; // after SRDO 1 on 0x101 and 0x102
    check::Finding::Otherwise::Way way;
    // This is compared with finding.other. It is nullopt where the other reading gives no single
    // SRDO sub-index it would land on.
    std::optional<check::ObjectAddress> takes; // the SRDO COB-ID it may take, where known
};

void PrintTo(const UnclearCobIdCase& c, std::ostream* os) {
    *os << c.name;
}

class DcfUnclearCobIdTest : public testing::TestWithParam<UnclearCobIdCase> {};

TEST_P(DcfUnclearCobIdTest, MeansACollisionCannotBeRuledOut) {
    using Way = check::Finding::Otherwise::Way;
    const UnclearCobIdCase& c = GetParam();
    const std::string text = kValid + kSrdo1 + c.entries;
    const check::ConfigurationCheck check = CheckDcf(text, std::nullopt);
    // Exactly one finding is expected; on failure, the whole text is printed to show the layout.
    ASSERT_EQ(check.findings.size(), 1u) << text;
    const check::Finding& finding = check.findings[0];
    EXPECT_EQ(finding.problem, Problem::CobIdUnclear);
    EXPECT_EQ(finding.address.index, c.entries.starts_with("[1014]") ? 0x1014 : 0x1800);
    ASSERT_TRUE(finding.otherwise.has_value());
    EXPECT_EQ(finding.otherwise->way, c.way);
    EXPECT_EQ(finding.other, c.takes);
    EXPECT_TRUE(finding.line.has_value());
    // Only a repeated section has a second place in the file, so only then must the other reading
    // carry its own line.
    if (c.way == Way::StandsTwice) {
        EXPECT_TRUE(finding.otherwise->line.has_value());
    }
}

// In EmptyParameterValue, the empty ParameterValue leaves DefaultValue 0x101, which would take
// 1301 sub-index 5. In the $NODEID case, node 1 would give 0x102, which is sub-index 6. In
// OctalThatIsDecimalElsewhere, 0257 read as octal is 175 (0xAF), but read as decimal it is 257 =
// 0x101, colliding with sub-index 5. In each SectionTwice case, the first copy holds a harmless
// 0x181 and the second copy collides.
INSTANTIATE_TEST_SUITE_P(
    Forms, DcfUnclearCobIdTest,
    testing::Values(
        UnclearCobIdCase{"CommentAfterTheValue", "[1800sub1]\nParameterValue=0x101 ;TPDO 1\n",
                         check::Finding::Otherwise::Way::NotANumber, std::nullopt},
        UnclearCobIdCase{"Sum", "[1800sub1]\nParameterValue=0x100+0x01\n",
                         check::Finding::Otherwise::Way::NotANumber, std::nullopt},
        UnclearCobIdCase{"EmptyParameterValue", "[1800sub1]\nParameterValue=\nDefaultValue=0x101\n",
                         check::Finding::Otherwise::Way::DefaultValue,
                         check::ObjectAddress{0x1301, 5}},
        UnclearCobIdCase{
            "NodeIdThatTheFileDoesNotName", "[1800sub1]\nParameterValue=$NODEID+0x101\n",
            check::Finding::Otherwise::Way::AnyNodeId, check::ObjectAddress{0x1301, 6}},
        UnclearCobIdCase{"OctalThatIsDecimalElsewhere", "[1800sub1]\nParameterValue=0257\n",
                         check::Finding::Otherwise::Way::AsDecimal,
                         check::ObjectAddress{0x1301, 5}},
        UnclearCobIdCase{"SectionTwice",
                         "[1800sub1]\nParameterValue=0x181\n[1800sub1]\nParameterValue=0x101\n",
                         check::Finding::Otherwise::Way::StandsTwice, std::nullopt},
        UnclearCobIdCase{"SectionTwiceSpeltOtherwise",
                         "[1800sub1]\nParameterValue=0x181\n[1800SUB01]\nParameterValue=0x101\n",
                         check::Finding::Otherwise::Way::StandsTwice, std::nullopt},
        UnclearCobIdCase{"EmcyTwice", "[1014]\nParameterValue=0x81\n[1014]\nParameterValue=0x101\n",
                         check::Finding::Otherwise::Way::StandsTwice, std::nullopt}));

// Read another way, nothing that an SRDO in use takes; and a node ID nothing depends on.
TEST(DcfRules, ReadingsThatChangeNothingAreNoFindings) {
    // Each other reading misses the SRDO. DefaultValue is 0x181. 0600 is 0x180 in octal and 0x258
    // in decimal. In the fourth text, the SRDO has direction 0. In the fifth, the two NodeIDs
    // agree on 1. In the sixth, kSrdo1 uses no $NODEID. In the seventh, 07 is 7 both ways.
    for (const std::string& text :
         {kValid + kSrdo1 + "[1800sub1]\nParameterValue=\nDefaultValue=0x181\n",
          kValid + kSrdo1 + "[1800sub1]\nParameterValue=$NODEID+0x180\n",
          kValid + kSrdo1 + "[1800sub1]\nParameterValue=0600\n",
          kValid + Srdo(Srdo1Page, "0", "0x101", "0x102") +
              "[1800sub1]\nParameterValue=0x101 ;TPDO 1\n[1800sub1]\nParameterValue=0x101\n",
          kValid + "[DeviceComissioning]\nNodeID=1\n[DeviceCommissioning]\nNodeID=0x01\n" +
              kSrdo1ByNode,
          kValid + "[DeviceComissioning]\nNodeID=1\nNodeID=0x21\n" + kSrdo1,
          kValid + Replaced(CompactSrdo1(kEighthEntry), "\n7=", "\n07=")}) {
        const check::ConfigurationCheck check = CheckDcf(text, std::nullopt);
        EXPECT_TRUE(check.findings.empty()) << text;
    }
    // The node ID given on the command line is what $NODEID stands for.
    const check::ConfigurationCheck given =
        CheckDcf(kValid + "[DeviceComissioning]\nNodeID=1\nNodeID=0x21\n" + kSrdo1ByNode, 1);
    // With node 1 given, the file's disagreeing NodeID lines no longer decide any COB-ID, so the
    // NodeIdTwice finding disappears.
    EXPECT_TRUE(given.findings.empty());
}

// A file with CR alone at its line ends says so beside the objects it seems not to hold.
TEST(DcfRules, LineEndsOfCarriageReturnsAloneAreNamed) {
    std::string text = kValid + kSrdo1;
    // The file is left with no line feed at all; a reader that splits only on LF would see a
    // single line.
    std::replace(text.begin(), text.end(), '\n', '\r');
    const check::ConfigurationCheck check = CheckDcf(text, std::nullopt);
    ASSERT_EQ(check.findings.size(), 2u);
    EXPECT_EQ(check.findings[0].problem, Problem::LoneCarriageReturn);
    EXPECT_EQ(check.findings[0].line, 1u);
    EXPECT_TRUE(check.NoEncoder());
}

// Where the rules do not reach: an SRDO not in use (the same COB-IDs as the other, a pair
// that does not follow, a transmission type of 0), an object that sends nothing, a refused
// value (a finding of its own already), a transmission type the file leaves out.
TEST(DcfRules, HoldOnlyWhereTheDeviceChecksThem) {
    // Direction 0 puts SRDO 2 out of use. Its COB-IDs equal kSrdo1's, which would otherwise be the
    // SrdoCollision case.
    const std::string notInUse = Srdo(Srdo2Page, "0", "0x101", "0x102");
    // In order, the texts are: SRDO 2 out of use; SRDO 2 out of use with an unpaired COB-ID and
    // transmission type 0; the two objects that send nothing; SRDO 1 out of use beside a SYNC
    // COB-ID of 0x101; and a sub-index 4 of 0xFE, where 255 draws TransmissionType.
    for (const std::string& text :
         {kValid + kSrdo1 + notInUse,
          kValid + kSrdo1 + Srdo(Srdo2Page, "0", "0x111", "0x120") +
              "[1302sub4]\nParameterValue=0\n",
          kValid + kSrdo1 + "[1800sub1]\nParameterValue=0x80000101\n",
          kValid + kSrdo1 + "[1014]\nParameterValue=0x20000101\n",
          kValid + Srdo(Srdo1Page, "0", "0x101", "0x102") + "[1005]\nParameterValue=0x101\n",
          kValid + kSrdo1 + "[1301sub4]\nParameterValue=0xFE\n"}) {
        const check::ConfigurationCheck check = CheckDcf(text, std::nullopt);
        EXPECT_TRUE(check.findings.empty()) << text;
    }
    const check::ConfigurationCheck refused =
        CheckDcf(kValid + Srdo(Srdo1Page, "1", "0x120", "0x102"), std::nullopt);
    ASSERT_EQ(refused.findings.size(), 1u);
    EXPECT_EQ(refused.findings[0].problem, Problem::Refused);
}

TEST(DcfRules, TheValidFlagIsANoteNeverAFinding) {
    // The note field is the single note expected, or nullopt for none. The findings list must stay
    // empty every time.
    struct Case {
        std::string text;
        std::optional<Problem> note;
    };
    for (const Case& c :
         {Case{kSrdo1, Problem::ConfigurationValidAbsent},
          Case{"[13FE]\nParameterValue=0x00\n" + kSrdo1, Problem::ConfigurationNotValid},
          Case{"[13FE]\nDefaultValue=0\nParameterValue=0xA5\n" + kSrdo1, std::nullopt},
          Case{"[6100sub1]\nParameterValue=0\n[6100sub2]\nParameterValue=0\n", std::nullopt}}) {
        const check::ConfigurationCheck check = CheckDcf(c.text, std::nullopt);
        EXPECT_TRUE(check.findings.empty()) << c.text;
        ASSERT_EQ(check.notes.size(), c.note ? 1u : 0u) << c.text;
        if (c.note) {
            EXPECT_EQ(check.notes[0].problem, *c.note);
        }
    }
}

TEST(DcfRules, AStoredSignatureInOctalIsNoted) {
    const check::ConfigurationCheck check =
        CheckDcf(kValid + kSrdo1 + "[13FFsub1]\nParameterValue=022415\n", std::nullopt);
    // Clean holds because the leading-zero value is only a note, addressed to 13FF sub-index 1.
    EXPECT_TRUE(check.Clean());
    ASSERT_EQ(check.notes.size(), 1u);
    EXPECT_EQ(check.notes[0].problem, Problem::Octal);
    EXPECT_EQ(check.notes[0].address, (check::ObjectAddress{0x13FF, 1}));
}

// The repeated section's finding stands on the section that is read.
TEST(DcfRules, ARepeatedSectionNamesTheLineOfTheOneRead) {
    const std::string text = kValid + kSrdo1 + "[1301SUB05]\nParameterValue=0x103\n";
    const check::ConfigurationCheck check = CheckDcf(text, std::nullopt);
    ASSERT_EQ(check.findings.size(), 1u);
    EXPECT_EQ(check.findings[0].problem, Problem::Repeated);
    EXPECT_EQ(check.findings[0].line, 9u); // [1301sub5]
    EXPECT_EQ(check.findings[0].otherLine, 31u);
}

TEST(DcfRules, ADeclarationThatIsNoNumberSaysSo) {
    const check::ConfigurationCheck check =
        CheckDcf(kValid + "[1301]\nObjectType=0x09 # Record\n" + kSrdo1, std::nullopt);
    // The first finding comes from the "# Record" tail, which makes the ObjectType value
    // unreadable as a number.
    ASSERT_EQ(check.findings.size(), 2u); // and the file holds no object of the encoder's
    EXPECT_EQ(check.findings[0].problem, Problem::NotTheEncoders);
    EXPECT_EQ(check.findings[0].why, "which is not a number");
    EXPECT_EQ(check.findings[0].text, "0x09 # Record");
}

// Where the compact form and a sub-index section both stand, the value goes where the
// check reads it.
TEST(DcfRules, SignWritesWhereTheCheckReads) {
    const std::string text =
        kValid + kSrdo1 + "[13FF]\nCompactSubObj=1\n[13FFsub1]\nParameterValue=0x0000\n";
    const std::string signedText = SignDcf(text, CheckDcf(text, std::nullopt));
    EXPECT_NE(signedText.find("[13FFsub1]\nParameterValue=0x250D\n"), std::string::npos)
        << signedText;
    EXPECT_TRUE(CheckDcf(signedText, std::nullopt).Clean()) << signedText;
}

// Sub-index 0 without a value gets one in its own section, not in a section added
// behind it.
TEST(DcfRules, TheHighestSubIndexIsWrittenBeforeTheSectionsAddedBehindIt) {
    // [13FFsub0] has a name but no ParameterValue. The signer inserts ParameterValue=1 inside that
    // section, ahead of the [13FFsub1] section it appends after it.
    const std::string text = kValid + kSrdo1 + "[13FF]\nSubNumber=1\n[13FFsub0]\nParameterName=x\n";
    const std::string signedText = SignDcf(text, CheckDcf(text, std::nullopt));
    EXPECT_NE(signedText.find("[13FFsub0]\nParameterName=x\nParameterValue=1\n[13FFsub1]"),
              std::string::npos)
        << signedText;
    EXPECT_TRUE(CheckDcf(signedText, std::nullopt).Clean()) << signedText;
}

} // namespace
} // namespace tessarel::dcf

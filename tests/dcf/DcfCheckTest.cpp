/*
 * Tests CheckDcf and SignDcf on texts built from a name-to-value map of sub-index sections. Each
 * test starts from SRDO 1's defaults, changes or drops entries, renders them as ParameterValue
 * lines and inspects the findings, notes and per-page signatures the check returns. Expected
 * signatures are recomputed here through BuildSignatureRecord and ComputeCrc16, so a test pins
 * down exactly which values and mapping entries the check covered. Sign tests pass a check's
 * result to SignDcf, then check the signed text again, expecting it clean and unchanged by a
 * second signing.
 */
#include "dcf/DcfCheck.h"

#include "dcf/DcfSign.h"
#include "ini/IniText.h"
#include "signature/Crc16.h"
#include "signature/SignatureRecord.h"

#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

namespace tessarel::dcf {
namespace {

using Problem = check::Finding::Problem;

// SRDO 1 at its default values as sub-index sections, and 0x13FE that says the
// configuration is valid, by section name; a test changes or drops entries before it
// makes the text.
using Sections = std::map<std::string, std::string>;

// The mapping entries from sub 1 on are copied from SrdoMapping itself, so they always match the
// table the check compares against; only the count in sub 0 is written out as 8, the one count the
// check accepts.
Sections Srdo1Defaults() {
    Sections sections{{"1301sub1", "1"},     {"1301sub2", "25"},    {"1301sub3", "20"},
                      {"1301sub5", "0x101"}, {"1301sub6", "0x102"}, {"1381sub0", "8"},
                      {"13FE", "0xA5"}};
    const std::span<const std::uint32_t> mapping = SrdoMapping(Srdo1Page);
    for (std::size_t i = 0; i < mapping.size(); ++i) {
        // std::map orders the names as strings, not as numbers, so Text emits the sections in that
        // lexical order; for example "1381sub…" comes before "13FE" because '8' sorts below 'F'.
        sections["1381sub" + std::to_string(i + 1)] = std::to_string(mapping[i]);
    }
    return sections;
}

// Each entry becomes its own bracketed section holding a single ParameterValue key. `before` is
// written ahead of all of them, which lets a test place a header such as [OptionalObjects] in
// front of the objects.
std::string Text(const Sections& sections, std::string_view before = "") {
    std::string text(before);
    for (const auto& [name, value] : sections) {
        text += "[" + name + "]\nParameterValue=" + value + "\n";
    }
    return text;
}

// BuildSignatureRecord fills the fixed-size record and returns how many bytes of it are
// meaningful; only that prefix goes into the CRC, so record bytes past the returned length never
// affect the result.
std::uint16_t Srdo1Signature(std::span<const std::int64_t> values,
                             std::span<const std::uint32_t> mapping) {
    SignatureRecord record{};
    const std::size_t length = BuildSignatureRecord(Srdo1Page, values, mapping, record);
    return ComputeCrc16(std::span(record).first(length));
}

// The defaults hold no 13FFsub1, so no stored signature is found and Clean is false even with no
// findings. The other pages have no objects at all, so they are absent and have no computed value.
TEST(DcfCheck, ComputesTheSignatureOfTheObjectsTheFileHolds) {
    const check::ConfigurationCheck check = CheckDcf(Text(Srdo1Defaults()), std::nullopt);
    EXPECT_TRUE(check.findings.empty());
    EXPECT_EQ(check.signatures[Srdo1Page].computed, 0x250D);
    EXPECT_FALSE(check.signatures[Srdo1Page].stored.section);
    EXPECT_FALSE(check.Clean()); // nothing stored yet
    for (int page : {Srdo2Page, PositionPage, SpeedPage}) {
        EXPECT_TRUE(check.signatures[page].absent) << page;
        EXPECT_FALSE(check.signatures[page].computed) << page;
    }
}

// 1301sub5 here has only a DefaultValue and still reads clean. 13FFsub1 has both keys, and the
// stored value read is its ParameterValue 0x250D, not the DefaultValue 0x1111.
TEST(DcfCheck, ParameterValueComesBeforeDefaultValue) {
    Sections sections = Srdo1Defaults();
    sections.erase("1301sub5");
    const std::string text = Text(sections) +
                             "[1301sub5]\nDefaultValue=0x101\n[13FFsub1]\nDefaultValue=0x1111\n"
                             "ParameterValue=0x250D\n";
    const check::ConfigurationCheck check = CheckDcf(text, std::nullopt);
    EXPECT_TRUE(check.findings.empty());
    EXPECT_EQ(check.signatures[Srdo1Page].stored.value, 0x250D);
    EXPECT_TRUE(check.Clean());
}

// One row per kind of finding: the test applies one change to the defaults, appends `extra`, and
// expects exactly this problem at this address, with `text` as the raw value text reported back.
struct FindingCase {
    const char* name;
    const char* section; // changed; dropped when value is null
    const char* value;
    const char* extra; // text added at the end
    Problem problem;
    check::ObjectAddress address;
    const char* text;
};

void PrintTo(const FindingCase& c, std::ostream* os) {
    *os << c.name;
}

class DcfFindingTest : public testing::TestWithParam<FindingCase> {};

// ASSERT_EQ stops the test before findings[0] is read if the check produced no finding or more
// than one.
TEST_P(DcfFindingTest, NamesTheObjectTheTextAndWhatIsAccepted) {
    const FindingCase& c = GetParam();
    Sections sections = Srdo1Defaults();
    if (c.value) {
        sections[c.section] = c.value;
    } else {
        sections.erase(c.section);
    }
    const check::ConfigurationCheck check = CheckDcf(Text(sections) + c.extra, std::nullopt);
    ASSERT_EQ(check.findings.size(), 1u);
    const check::Finding& finding = check.findings[0];
    EXPECT_EQ(finding.problem, c.problem);
    EXPECT_EQ(finding.address, c.address);
    EXPECT_EQ(finding.text, c.text);
    EXPECT_FALSE(check.Clean());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DcfFindingTest,
    testing::Values(
        // clang-format off
        FindingCase{"Refused", "1301sub5", "0x120", "", Problem::Refused, {0x1301, 5}, "0x120"},
        FindingCase{"RefusedOctal", "1301sub2", "011", "", Problem::Refused, {0x1301, 2}, "011"},
        FindingCase{"NoSection", "1301sub3", nullptr, "", Problem::NoSection, {0x1301, 3}, ""},
        FindingCase{"NoValue", "1301sub3", nullptr, "[1301sub3]\nDataType=0x0005\n",
                    Problem::NoValue, {0x1301, 3}, ""},
        FindingCase{"Empty", "1301sub1", "", "", Problem::NotANumber, {0x1301, 1}, ""},
        FindingCase{"NotANumber", "1301sub6", "0x1O2", "", Problem::NotANumber, {0x1301, 6},
                    "0x1O2"},
        FindingCase{"OutOfRange", "1301sub2", "99999999999999999999", "", Problem::OutOfRange,
                    {0x1301, 2}, "99999999999999999999"},
        FindingCase{"NeedsNodeId", "1301sub5", "$NODEID+0x100", "", Problem::NeedsNodeId,
                    {0x1301, 5}, "$NODEID+0x100"},
        FindingCase{"MappingCount", "1381sub0", "4", "", Problem::Refused, {0x1381, 0}, "4"},
        FindingCase{"MappingEntry", "1381sub3", "0x61200308", "", Problem::Refused, {0x1381, 3},
                    "0x61200308"},
        FindingCase{"MappingMissing", "1381sub8", nullptr, "", Problem::NoSection, {0x1381, 8},
                    ""},
        FindingCase{"Repeated", "1301sub5", "0x101", "[1301SUB05]\nParameterValue=0x103\n",
                    Problem::Repeated, {0x1301, 5}, ""} // clang-format on
        ));

// 0x120 is refused, yet the signature is computed over 0x120 as written, and the result is flagged
// as covering refused values.
TEST(DcfCheck, ARefusedValueIsUsedAsFoundNeverSubstituted) {
    Sections sections = Srdo1Defaults();
    sections["1301sub5"] = "0x120";
    const check::ConfigurationCheck check = CheckDcf(Text(sections), std::nullopt);
    const std::vector<std::int64_t> found{1, 25, 20, 0x120, 0x102};
    EXPECT_EQ(check.signatures[Srdo1Page].computed, Srdo1Signature(found, SrdoMapping(Srdo1Page)));
    EXPECT_TRUE(check.signatures[Srdo1Page].overRefusedValues);
}

// A count of 2 in 1381sub0 is refused ("8 only"), but the signature still follows it: it covers
// only the first two mapping entries.
TEST(DcfCheck, TheSignatureCoversTheMappingTheFileHolds) {
    Sections sections = Srdo1Defaults();
    sections["1381sub0"] = "2";
    const check::ConfigurationCheck check = CheckDcf(Text(sections), std::nullopt);
    ASSERT_EQ(check.findings.size(), 1u);
    EXPECT_EQ(check.findings[0].address, (check::ObjectAddress{0x1381, 0}));
    EXPECT_EQ(check.findings[0].accepted, "8 only");
    const std::vector<std::int64_t> values{1, 25, 20, 0x101, 0x102};
    EXPECT_EQ(check.signatures[Srdo1Page].computed,
              Srdo1Signature(values, SrdoMapping(Srdo1Page).first(2)));
}

// 70000 is refused, and unlike 0x120 above, it leaves SRDO 1 with no computed signature at all.
TEST(DcfCheck, AValueBeyondItsPlaceInTheRecordLeavesTheSignatureUncomputed) {
    Sections sections = Srdo1Defaults();
    sections["1301sub2"] = "70000";
    const check::ConfigurationCheck check = CheckDcf(Text(sections), std::nullopt);
    ASSERT_EQ(check.findings.size(), 1u);
    EXPECT_EQ(check.findings[0].problem, Problem::Refused);
    EXPECT_FALSE(check.signatures[Srdo1Page].computed);
}

TEST(DcfCheck, AnObjectMissingBesideItsPartnerIsAFinding) {
    Sections sections = Srdo1Defaults();
    std::erase_if(sections, [](const auto& entry) { return entry.first.starts_with("1381"); });
    const check::ConfigurationCheck check = CheckDcf(Text(sections), std::nullopt);
    ASSERT_EQ(check.findings.size(), 1u);
    EXPECT_EQ(check.findings[0].problem, Problem::ObjectMissing);
    EXPECT_EQ(check.findings[0].address, (check::ObjectAddress{0x1381, std::nullopt}));
    EXPECT_FALSE(check.signatures[Srdo1Page].absent);
    EXPECT_FALSE(check.signatures[Srdo1Page].computed);
}

// With node 2, $NODEID+0x100 gives 0x102 and 0x101+$NODEID gives 0x103. These differ from the
// defaults 0x101 and 0x102, so each is refused, yet the signature is still computed over them.
// With node 1 both equal the defaults, and the check comes out clean at 0x250D.
TEST(DcfCheck, TheNodeIdComesFromTheCommandLineOrTheFile) {
    Sections sections = Srdo1Defaults();
    sections["1301sub5"] = "$NODEID+0x100";
    sections["1301sub6"] = "0x101+$NODEID";
    const std::string text = Text(sections);
    const std::string withNode = "[DeviceComissioning]\nNodeID=0x02\n" + text;
    const std::vector<std::int64_t> node2{1, 25, 20, 0x102, 0x103};

    const check::ConfigurationCheck fromFile = CheckDcf(withNode, std::nullopt);
    EXPECT_EQ(fromFile.nodeId, 2);
    ASSERT_EQ(fromFile.findings.size(), 2u); // 0x102 is even, 0x103 odd
    EXPECT_EQ(fromFile.findings[0].address, (check::ObjectAddress{0x1301, 5}));
    EXPECT_EQ(fromFile.findings[1].address, (check::ObjectAddress{0x1301, 6}));
    EXPECT_EQ(fromFile.signatures[Srdo1Page].computed,
              Srdo1Signature(node2, SrdoMapping(Srdo1Page)));

    const check::ConfigurationCheck fromOption = CheckDcf(text, 1);
    EXPECT_EQ(fromOption.nodeId, 1);
    EXPECT_TRUE(fromOption.findings.empty());
    EXPECT_EQ(fromOption.signatures[Srdo1Page].computed, 0x250D);

    // The command line's wins, with a note.
    const check::ConfigurationCheck overridden = CheckDcf(withNode, 1);
    EXPECT_TRUE(overridden.findings.empty());
    EXPECT_EQ(overridden.signatures[Srdo1Page].computed, 0x250D);
    ASSERT_EQ(overridden.notes.size(), 1u);
    EXPECT_EQ(overridden.notes[0].problem, Problem::NodeIdOverridden);
    EXPECT_EQ(overridden.notes[0].line, 2u);
}

// NodeID 0xFF causes no finding while nothing refers to $NODEID. Once a value does, it yields
// BadNodeId on the commissioning section followed by NeedsNodeId for that value.
TEST(DcfCheck, ANodeIdThatIsNoNodeIdMattersOnlyWhereAValueUsesIt) {
    const std::string unconfigured = "[DeviceCommissioning]\nNodeID=0xFF\n";
    EXPECT_TRUE(CheckDcf(unconfigured + Text(Srdo1Defaults()), std::nullopt).findings.empty());
    Sections sections = Srdo1Defaults();
    sections["1301sub5"] = "$NODEID+0x100";
    const check::ConfigurationCheck check = CheckDcf(unconfigured + Text(sections), std::nullopt);
    ASSERT_EQ(check.findings.size(), 2u);
    EXPECT_EQ(check.findings[0].problem, Problem::BadNodeId);
    EXPECT_EQ(check.findings[0].section, "DeviceCommissioning");
    EXPECT_EQ(check.findings[1].problem, Problem::NeedsNodeId);
}

// The same 0x6100 and 0x61FF objects are read under the first device type in object 0x1000. Under
// the second they are reported as NotTheEncoders and left unread, the position page is marked
// foreign without a signature, and the file then has no encoder object.
TEST(DcfCheck, AnotherDevicesObjectAtTheEncodersIndexIsNeverRead) {
    const std::string position =
        "[6100]\nObjectType=0x9\n[6100sub1]\nParameterValue=0\n"
        "[6100sub2]\nParameterValue=0\n[61FFsub1]\nParameterValue=0xC537\n";
    const check::ConfigurationCheck encoder =
        CheckDcf("[1000]\nDefaultValue=0x00020196\n" + position, 1);
    EXPECT_TRUE(encoder.Clean());
    const check::ConfigurationCheck io =
        CheckDcf("[1000]\nDefaultValue=0x00030191\n" + position, 1);
    EXPECT_TRUE(io.signatures[PositionPage].foreign);
    EXPECT_FALSE(io.signatures[PositionPage].computed);
    ASSERT_EQ(io.findings.size(), 3u);
    EXPECT_EQ(io.findings[0].problem, Problem::NotTheEncoders);
    EXPECT_EQ(io.findings[0].address, (check::ObjectAddress{0x6100, std::nullopt}));
    EXPECT_EQ(io.findings[1].address, (check::ObjectAddress{0x61FF, std::nullopt})); // nor 0x61FF
    EXPECT_EQ(io.findings[2].problem, Problem::NoEncoderObject);
    EXPECT_TRUE(io.NoEncoder());
}

TEST(DcfCheck, AFileWithoutTheEncodersObjectsIsAFinding) {
    const check::ConfigurationCheck check =
        CheckDcf("[DeviceInfo]\nVendorName=x\n[1000]\n", std::nullopt);
    ASSERT_EQ(check.findings.size(), 1u);
    EXPECT_EQ(check.findings[0].problem, Problem::NoEncoderObject);
    EXPECT_FALSE(check.Clean());
}

// Signs with the check of the same text. SignDcf throws std::logic_error when that check has
// findings, as the last sign test expects.
std::string Signed(const std::string& text) {
    return SignDcf(text, CheckDcf(text, std::nullopt));
}

// A signed file checks clean, and signing it again changes nothing.
void ExpectSignedForGood(const std::string& signedText) {
    const check::ConfigurationCheck again = CheckDcf(signedText, std::nullopt);
    EXPECT_TRUE(again.Clean()) << signedText;
    // A clean file must come back byte for byte, so signing twice can never add or reorder
    // anything.
    EXPECT_EQ(SignDcf(signedText, again), signedText);
}

// The leading comment line and 13FFsub1's DefaultValue survive; only the missing ParameterValue is
// added. No 13FFsub2 is written, and no CR appears in a file that used bare line feeds.
TEST(DcfSign, WritesWhatIsWrongOrMissingAndNothingElse) {
    const std::string text = "; kept\n[13FFsub1]\nDefaultValue=0x1\n" + Text(Srdo1Defaults());
    const std::string signedText = Signed(text);
    EXPECT_EQ(FindIniValue(signedText, "13FFsub1", "ParameterValue"), "0x250D");
    EXPECT_EQ(FindIniValue(signedText, "13FFsub1", "DefaultValue"), "0x1");
    EXPECT_FALSE(FindIniValue(signedText, "13FFsub2", "ParameterValue")); // absent SRDO 2
    EXPECT_EQ(signedText.find("\r"), std::string::npos);
    ExpectSignedForGood(signedText);
}

// The byte order mark sits before the first header, yet 13FFsub1 is still found. Signing inserts
// the whole [13FF] and [13FFsub0] after the mark and rewrites the existing value 0x1 in place,
// without adding descriptive keys to that existing section.
TEST(DcfSign, AByteOrderMarkHidesNoSection) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const std::string text =
        std::string(kByteOrderMark) + "[13FFsub1]\nParameterValue=0x1\n" + Text(Srdo1Defaults());
    const check::ConfigurationCheck check = CheckDcf(text, std::nullopt);
    EXPECT_EQ(check.signatures[Srdo1Page].stored.section, "13FFsub1");
    EXPECT_EQ(check.signatures[Srdo1Page].stored.value, 0x1);
    const std::string signedText = SignDcf(text, check);
    EXPECT_EQ(signedText, std::string(kByteOrderMark) +
                              "[13FF]\nParameterName=Safety configuration signature\n"
                              "ObjectType=0x8\nSubNumber=2\n[13FFsub0]\n"
                              "ParameterName=Highest sub-index supported\nObjectType=0x7\n"
                              "DataType=0x0005\nAccessType=ro\nParameterValue=1\n"
                              "[13FFsub1]\nParameterValue=0x250D\n" +
                              Text(Srdo1Defaults()));
    EXPECT_TRUE(CheckDcf(signedText, std::nullopt).Clean());
}

// `at` is the offset of [2000], the first object above 0x13FF. The whole 0x13FF object, with names
// and types, is inserted there, and every byte before it is unchanged.
TEST(DcfSign, AMissingObjectIsAddedWholeAfterTheObjectsBelowIt) {
    const std::string text = Text(Srdo1Defaults()) + "[2000]\n";
    const std::string signedText = Signed(text);
    const std::size_t at = text.size() - std::string_view("[2000]\n").size();
    EXPECT_EQ(signedText.substr(0, at), text.substr(0, at));
    EXPECT_EQ(signedText.substr(at),
              "[13FF]\nParameterName=Safety configuration signature\nObjectType=0x8\n"
              "SubNumber=2\n[13FFsub0]\nParameterName=Highest sub-index supported\n"
              "ObjectType=0x7\nDataType=0x0005\nAccessType=ro\nParameterValue=1\n"
              "[13FFsub1]\nParameterName=SRDO 1 signature\nObjectType=0x7\nDataType=0x0006\n"
              "AccessType=rw\nParameterValue=0x250D\n[2000]\n");
}

// The file ends in a header with no line end. Signing first completes that line in the file's own
// style, so a lone trailing "\r" becomes "\r\n", and only then adds the value line.
TEST(DcfSign, AddedLinesCompleteALastLineWithoutItsEnd) {
    const std::string text = Text(Srdo1Defaults()) + "[13FFsub1]";
    for (const auto& [last, completed] : {std::pair("", "\n"), std::pair("\r", "\r\n")}) {
        const std::string signedText = Signed(text + last);
        EXPECT_NE(
            signedText.find(std::string("[13FFsub1]") + completed + "ParameterValue=0x250D\n"),
            std::string::npos)
            << signedText;
    }
}

// SRDO 2 copies SRDO 1's sub-indices but gets its own sub 5 and 6 values and its mapping from
// Srdo2Page. The round trip passes only if sub 2's value ends up readable in [13FFsub2] even
// though a new section is inserted after it.
TEST(DcfSign, AValueGoesIntoItsOwnSectionWhenASectionIsAddedBehindIt) {
    // Both SRDOs, and of 0x13FF only a sub 2 without its value: sub 1 is added behind it.
    Sections sections;
    for (const auto& [name, value] : Srdo1Defaults()) {
        sections[name] = value;
        if (name.starts_with("1301")) {
            sections["1302" + name.substr(4)] = value;
        }
    }
    sections["1302sub5"] = "0x111";
    sections["1302sub6"] = "0x112";
    const std::span<const std::uint32_t> mapping = SrdoMapping(Srdo2Page);
    sections["1382sub0"] = std::to_string(mapping.size());
    for (std::size_t i = 0; i < mapping.size(); ++i) {
        sections["1382sub" + std::to_string(i + 1)] = std::to_string(mapping[i]);
    }
    const std::string text = Text(sections) + "[13FFsub2]\nParameterName=SRDO 2 signature\n";
    const std::string signedText = Signed(text);
    ExpectSignedForGood(signedText);
}

// Signing adds 0x13FF and 0x61FF, the latter because 0x6100 is present. Each is appended once,
// numbered after the existing entries, and SupportedObjects goes from 2 to 4.
TEST(DcfSign, TwoAddedObjectsAreListedOnceEach) {
    Sections sections = Srdo1Defaults();
    sections["6100sub1"] = "0";
    sections["6100sub2"] = "0";
    const std::string text =
        Text(sections, "[OptionalObjects]\nSupportedObjects=2\n1=0x1301\n2=0x6100\n");
    const std::string signedText = Signed(text);
    EXPECT_EQ(signedText.substr(0, signedText.find("[1301")),
              "[OptionalObjects]\nSupportedObjects=4\n1=0x1301\n2=0x6100\n3=0x13FF\n4=0x61FF\n");
    ExpectSignedForGood(signedText);
}

TEST(DcfSign, AConfigurationWithFindingsIsNeverSigned) {
    Sections sections = Srdo1Defaults();
    sections["1301sub5"] = "0x120";
    const std::string text = Text(sections);
    // 0x120 in 1301sub5 is a finding, so SignDcf throws instead of writing a signature.
    EXPECT_THROW(Signed(text), std::logic_error);
}

// The sizes a live device's values are held to: every SRDO's layout, which for SRDO 1
// and 2 must be the encoder's field table, and the encoder's own objects from it.
TEST(DeclaredSize, EverySrdoIsLaidOutAsTheEncodersFieldTableSays) {
    // For every field of every page, the declared size of that sub-index of the page's
    // configuration object must equal the field's width in the signature record.
    for (const int page : {Srdo1Page, Srdo2Page, PositionPage, SpeedPage}) {
        for (const FieldRule& rule : FieldsOfPage(page)) {
            EXPECT_EQ(check::DeclaredSize(kPages[page].configurationObject, rule.subIndex),
                      rule.recordWidth)
                << rule.name;
        }
    }
    EXPECT_EQ(check::DeclaredSize(0x1311, 5), 4u);  // SRDO 17's COB-ID 1
    EXPECT_EQ(check::DeclaredSize(0x1311, 4), 1u);  // its transmission type
    EXPECT_EQ(check::DeclaredSize(0x13C0, 16), 4u); // SRDO 64's last mapping entry
    EXPECT_EQ(check::DeclaredSize(0x13FF, 64), 2u);
    EXPECT_EQ(check::DeclaredSize(0x13FE, 0), 1u);
    // Sub-indices and objects outside these layouts have no declared size, rather than a default
    // one.
    EXPECT_EQ(check::DeclaredSize(0x1301, 7), std::nullopt);
    EXPECT_EQ(check::DeclaredSize(0x1341, 1), std::nullopt);
    EXPECT_EQ(check::DeclaredSize(0x6102, 1), std::nullopt);
}

} // namespace
} // namespace tessarel::dcf

/*
 * Checks BuildSignatureRecord and SignRecord against hand-written records and signatures, against
 * each other, and against a byte-at-a-time CRC model. Every field must stand little-endian at the
 * offset and width the page's rules give. SRDO pages follow their fields with a one-byte entry
 * count and, per mapping entry, a one-byte number and the entry's four bytes lowest first. Records
 * are prefilled with 0xEE so that bytes the builder leaves unwritten show up, and only the
 * returned length is compared.
 */
#include "signature/SignatureRecord.h"

#include "HexBytes.h"
#include "signature/Crc16.h"
#include "signature/FieldRules.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace tessarel {
namespace {

// One expected record: the page index, the values in the page's field order, the record as hex
// text for HexBytes, and its expected CRC.
struct RecordCase {
    const char* name;
    int page;
    std::vector<std::int64_t> values;
    std::string_view bytes;
    std::uint16_t signature;
};

// Makes GoogleTest name a failing case by its name instead of dumping the whole struct.
void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class SignatureRecordTest : public testing::TestWithParam<RecordCase> {};

TEST_P(SignatureRecordTest, BuildsTheDeviceRecordAndItsSignature) {
    const RecordCase& c = GetParam();
    SignatureRecord record;
    record.fill(0xEE); // every used byte must be written
    const std::size_t length = BuildSignatureRecord(c.page, c.values, record);
    // Bytes past the returned length keep their fill and are not compared.
    const std::vector<std::uint8_t> built(record.begin(), record.begin() + length);
    EXPECT_EQ(built, HexBytes(c.bytes));
    EXPECT_EQ(ComputeCrc16(std::span(record).first(length)), c.signature);
}

// In PositionPreset 0x12345678 appears as 78 56 34 12, lowest byte first; in Srdo1Limits 65535 is
// FF FF and 0x17F is 7F 01 00 00. Pages 4, 7 and -1 lie outside the pages and expect an empty
// record signed as zero.
INSTANTIATE_TEST_SUITE_P(
    Pages, SignatureRecordTest,
    testing::Values(
        RecordCase{"Srdo1Defaults",
                   0,
                   {1, 25, 20, 0x101, 0x102},
                   "01 19 00 14 01 01 00 00 02 01 00 00 08 01 08 01 20 61 02 08 01 21 61 03 08 02 "
                   "20 61 04 08 02 21 61 05 08 03 20 61 06 08 03 21 61 07 08 04 20 61 08 08 04 21 "
                   "61",
                   0x250D},
        RecordCase{"Srdo2Defaults",
                   1,
                   {1, 25, 20, 0x111, 0x112},
                   "01 19 00 14 11 01 00 00 12 01 00 00 04 01 08 01 24 61 02 08 01 25 61 03 08 02 "
                   "24 61 04 08 02 25 61",
                   0x1C7F},
        RecordCase{"PositionDefaults", 2, {0, 0}, "02 01 00 00 02 00 00 00 00", 0xC537},
        RecordCase{"SpeedDefaults",
                   3,
                   {0, 0, 2, 100, 1, 1},
                   "07 01 00 00 02 00 00 00 00 04 02 05 64 00 06 01 00 07 01 00",
                   0xFDAA},
        RecordCase{"Srdo1Limits",
                   0,
                   {0, 65535, 20, 0x17F, 0x180},
                   "00 FF FF 14 7F 01 00 00 80 01 00 00 08 01 08 01 20 61 02 08 01 21 61 03 08 02 "
                   "20 61 04 08 02 21 61 05 08 03 20 61 06 08 03 21 61 07 08 04 20 61 08 08 04 21 "
                   "61",
                   0xFCF5},
        RecordCase{"PositionPreset", 2, {1, 0x12345678}, "02 01 01 00 02 78 56 34 12", 0xADAC},
        RecordCase{"PositionAllOnes", 2, {0, 0xFFFFFFFF}, "02 01 00 00 02 FF FF FF FF", 0x5CF8},
        RecordCase{"Speed",
                   3,
                   {1, 1000, 2, 200, 1, 1},
                   "07 01 01 00 02 E8 03 00 00 04 02 05 C8 00 06 01 00 07 01 00",
                   0xD32C},
        RecordCase{"PositionPreset4", 2, {0, 4}, "02 01 00 00 02 04 00 00 00", 0x0FC6},
        RecordCase{"PositionPreset193", 2, {0, 193}, "02 01 00 00 02 C1 00 00 00", 0x0027},
        RecordCase{"PositionPreset1769", 2, {0, 1769}, "02 01 00 00 02 E9 06 00 00", 0x000A},
        RecordCase{"PastTheLastPage", 4, {}, "", 0x0000}, RecordCase{"NoPage", 7, {}, "", 0x0000},
        RecordCase{"NegativePage", -1, {}, "", 0x0000}));

// kPageCount is one past the last page: the builder must return zero and leave every byte as
// filled.
TEST(SignatureRecord, AnIndexPastThePagesWritesNothing) {
    SignatureRecord record;
    record.fill(0xEE);
    EXPECT_EQ(BuildSignatureRecord(kPageCount, {}, record), 0u);
    EXPECT_TRUE(std::all_of(record.begin(), record.end(), [](auto b) { return b == 0xEE; }));
}

// An entry shows in the record lowest byte first, so 0x61210408 is the 08 04 21 61 that ends
// Srdo1Defaults.
TEST(SignatureRecord, MappingConstantsMatchTheMappingTheWindowShows) {
    ASSERT_EQ(SrdoMapping(Srdo1Page).size(), 8u);
    ASSERT_EQ(SrdoMapping(Srdo2Page).size(), 4u);
    EXPECT_EQ(SrdoMapping(Srdo1Page)[7], 0x61210408u);
    EXPECT_EQ(SrdoMapping(Srdo2Page)[0], 0x61240108u);
    EXPECT_TRUE(SrdoMapping(PositionPage).empty());
}

// Passing the fixed mapping explicitly must give the same record byte for byte.
TEST(SignatureRecord, AHeldMappingTakesThePlaceOfTheFixedOne) {
    const std::vector<std::int64_t> values{1, 25, 20, 0x111, 0x112};
    SignatureRecord fixed{};
    SignatureRecord held{};
    const std::size_t length = BuildSignatureRecord(Srdo2Page, values, fixed);
    EXPECT_EQ(BuildSignatureRecord(Srdo2Page, values, SrdoMapping(Srdo2Page), held), length);
    EXPECT_EQ(fixed, held);

    // Two entries give 12 field bytes, a count byte and two five-byte entries: 12 + 1 + 10 = 23,
    // with the count 02 at offset 12.
    const std::vector<std::uint32_t> two{0x61240108, 0x61250108};
    ASSERT_EQ(BuildSignatureRecord(Srdo2Page, values, two, held), 23u);
    EXPECT_EQ(std::vector<std::uint8_t>(held.begin() + 12, held.begin() + 23),
              HexBytes("02 01 08 01 24 61 02 08 01 25 61"));
}

// kMaxSrdoMappingEntries entries still fit the capacity at 13 + 5 bytes per entry; one more entry,
// or a held mapping for a page without one, throws invalid_argument.
TEST(SignatureRecord, AHeldMappingMustFitTheRecordOfAnSrdoPage) {
    SignatureRecord record{};
    const std::vector<std::int64_t> srdo{1, 25, 20, 0x101, 0x102};
    const std::vector<std::uint32_t> fits(kMaxSrdoMappingEntries, 0x61200108);
    EXPECT_EQ(BuildSignatureRecord(Srdo1Page, srdo, fits, record), 13 + 5 * fits.size());
    EXPECT_LE(13 + 5 * fits.size(), kSignatureRecordCapacity);
    const std::vector<std::uint32_t> tooMany(kMaxSrdoMappingEntries + 1, 0x61200108);
    EXPECT_THROW(BuildSignatureRecord(Srdo1Page, srdo, tooMany, record), std::invalid_argument);
    const std::vector<std::int64_t> position{0, 0};
    EXPECT_THROW(BuildSignatureRecord(PositionPage, position, fits, record), std::invalid_argument);
}

// Each page's record is written from its layout known as the code is compiled, and
// signed over its parameters with the fixed mapping's share looked up: over random values
// every field must stand where the table puts it, an SRDO record must be the one built
// from its mapping entry by entry, and the signature the model's CRC of the record.
TEST(SignatureRecord, CompiledPagesAgreeWithTheTableAndTheModelOverRandomValues) {
    // A fixed seed makes a failure repeat with the same values.
    std::mt19937_64 random(20261219);
    for (int page = 0; page < kPageCount; ++page) {
        const std::span<const FieldRule> rules = FieldsOfPage(page);
        for (int round = 0; round < 500; ++round) {
            std::vector<std::int64_t> values;
            for (const FieldRule& rule : rules) {
                // Each value is masked to its field's width, so a two-byte field gets the low 16
                // bits and fits where it is stored.
                values.push_back(static_cast<std::int64_t>(
                    random() & ((std::uint64_t{1} << (8 * rule.recordWidth)) - 1)));
            }
            const SignedRecord signedRecord = SignRecord(page, values);
            const std::span<const std::uint8_t> record = signedRecord.Record();
            for (std::size_t i = 0; i < rules.size(); ++i) {
                std::int64_t stored = 0;
                // Shifts the field in from its highest byte down, so stored bytes 19 00 give
                // 0x0019.
                for (std::size_t byte = rules[i].recordWidth; byte-- > 0;) {
                    stored = stored << 8 | record[rules[i].recordOffset + byte];
                }
                ASSERT_EQ(stored, values[i]) << "page " << page << ", field " << i;
            }
            // Only SRDO pages have a fixed mapping; signing with it passed explicitly must give
            // the same record.
            if (!SrdoMapping(page).empty()) {
                const SignedRecord heldMapping = SignRecord(page, values, SrdoMapping(page));
                ASSERT_EQ(signedRecord.record, heldMapping.record) << "page " << page;
                ASSERT_EQ(signedRecord.recordLength, heldMapping.recordLength);
            }
            // The signature must equal the independent byte-at-a-time CRC over the same record.
            ASSERT_EQ(signedRecord.signature, Crc16ByteAtATime(record)) << "page " << page;
            SignatureRecord built;
            built.fill(0xEE);
            // BuildSignatureRecord must agree with SignRecord in length and in every byte.
            ASSERT_EQ(BuildSignatureRecord(page, values, built), signedRecord.recordLength);
            ASSERT_TRUE(std::equal(record.begin(), record.end(), built.begin()));
        }
    }
}

// Srdo1Page takes five values; two must throw invalid_argument.
TEST(SignatureRecord, WrongNumberOfValuesIsACallerError) {
    SignatureRecord record{};
    const std::vector<std::int64_t> tooFew{1, 25};
    EXPECT_THROW(BuildSignatureRecord(Srdo1Page, tooFew, record), std::invalid_argument);
}

} // namespace
} // namespace tessarel

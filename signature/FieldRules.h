#pragma once

#include "signature/FieldText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tessarel {

// The four configurations the encoder signs, each with a signature of its own.
enum Page : int { Srdo1Page = 0, Srdo2Page = 1, PositionPage = 2, SpeedPage = 3 };

inline constexpr int kPageCount = 4;
inline constexpr std::size_t kMaxFieldsPerPage = 6;
inline constexpr std::size_t kSignatureRecordCapacity = 100;

// Whether a value has a place of that many bytes in a record: not negative and not too
// wide for an unsigned field of that width.
constexpr bool FitsIn(std::int64_t value, std::size_t bytes) {
    return value >= 0 &&
           (bytes >= 8 || static_cast<std::uint64_t>(value) < (std::uint64_t{1} << (8 * bytes)));
}

// A value is accepted when minimum <= value <= maximum and (value - minimum) is a
// multiple of step: "odd values from 0x101 to 0x17F" is {0x101, 0x17F, 2},
// "100 or 200" is {100, 200, 100}.
struct AcceptedValues {
    std::int64_t minimum;
    std::int64_t maximum;
    std::int64_t step;
    std::string_view description;
};

// One parameter of a page: everything every front end and the file reader know of it.
struct FieldRule {
    std::string_view parameter; // the command line's name for it: "cob-id1"
    std::string_view name;      // as a sentence names it: "COB-ID 1"
    std::string_view defaultText;
    Conversion conversion;
    AcceptedValues accepted;
    std::string_view resetText; // empty where every value is accepted
    std::size_t recordOffset;
    std::size_t recordWidth;
    std::uint8_t subIndex; // in the page's configuration object

    // What the record holds in the place of a refused value: what the reset text reads as.
    constexpr std::int64_t Substitute() const { return ConvertFieldText(resetText, conversion); }
};

// A byte of a record that no parameter sets.
struct RecordConstant {
    std::size_t offset;
    std::uint8_t value;
};

struct PageRules {
    std::string_view name;             // the command line's name for it: "srdo1"
    std::uint16_t configurationObject; // where a device configuration file holds the fields
    // In the order the calculation handles them.
    std::span<const FieldRule> fields;
    // The record bytes the parameters and constants fill; an SRDO page's mapping
    // (its count, then a sub-index and a 32-bit entry each) follows them.
    std::size_t parameterBytes;
    std::span<const RecordConstant> constants;
    std::uint16_t mappingObject; // 0 where the page maps nothing
    // The mapping entries (object index << 16 | sub-index << 8 | length in bits).
    std::span<const std::uint32_t> fixedMapping;
    std::uint16_t signatureObject;
    std::uint8_t signatureSubIndex;
    std::string_view signatureName; // "SRDO 1 signature"

    constexpr std::size_t RecordLength(std::size_t mappingEntries) const {
        return mappingObject == 0 ? parameterBytes : parameterBytes + 1 + 5 * mappingEntries;
    }
};

namespace rules {

constexpr AcceptedValues kDirection{0, 1, 1, "0 or 1"};
constexpr AcceptedValues kRefreshTime{10, 65535, 1, "10 to 65535"};
constexpr AcceptedValues kSrvt{20, 20, 1, "20 only"};
constexpr AcceptedValues kCobId1{0x101, 0x17F, 2, "odd values from 0x101 to 0x17F"};
constexpr AcceptedValues kCobId2{0x102, 0x180, 2, "even values from 0x102 to 0x180"};
constexpr AcceptedValues kEveryValue{0, 0xFFFFFFFF, 1, "every value"};
constexpr AcceptedValues kSpeedSource{2, 2, 1, "2 only"};
constexpr AcceptedValues kIntegration{100, 200, 100, "100 or 200"};
constexpr AcceptedValues kOneOnly{1, 1, 1, "1 only"};

constexpr auto S = Conversion::Signed;
constexpr auto U = Conversion::Unsigned;

// Each page's parameters in calculation order: the command line's name, the name in
// sentences, the default text, the reading, the accepted values, the text a refused
// field is reset to, the record offset and width, the sub-index in the page's object.
// clang-format off
// parameter             name                      default     accepted       reset     at  w  sub
constexpr std::array<FieldRule, 5> kSrdo1{{
  {"direction",          "information direction",  "0x01",  S, kDirection,    "0x01",   0,  1, 1},
  {"refresh-time",       "refresh time",           "0x19",  S, kRefreshTime,  "0x19",   1,  2, 2},
  {"srvt",               "SRVT",                   "0x14",  S, kSrvt,         "0x14",   3,  1, 3},
  {"cob-id1",            "COB-ID 1",               "0x101", S, kCobId1,       "0x101",  4,  4, 5},
  {"cob-id2",            "COB-ID 2",               "0x102", S, kCobId2,       "0x102",  8,  4, 6},
}};
constexpr std::array<FieldRule, 5> kSrdo2{{
  {"direction",          "information direction",  "0x01",  S, kDirection,    "0x01",   0,  1, 1},
  {"refresh-time",       "refresh time",           "0x19",  S, kRefreshTime,  "0x19",   1,  2, 2},
  {"srvt",               "SRVT",                   "0x14",  S, kSrvt,         "0x14",   3,  1, 3},
  {"cob-id1",            "COB-ID 1",               "0x111", S, kCobId1,       "0x111",  4,  4, 5},
  {"cob-id2",            "COB-ID 2",               "0x112", S, kCobId2,       "0x112",  8,  4, 6},
}};
constexpr std::array<FieldRule, 2> kPosition{{
  {"rotation-direction", "rotation direction",     "0x00",  S, kDirection,    "0x00",   2,  2, 1},
  {"preset-value",       "preset value",           "0x00",  U, kEveryValue,   "",       5,  4, 2},
}};
constexpr std::array<FieldRule, 6> kSpeed{{
  {"rotation-direction", "rotation direction",     "0x00",  S, kDirection,    "0x0000", 2,  2, 1},
  {"preset-value",       "preset value",           "0x00",  U, kEveryValue,   "",       5,  4, 2},
  {"speed-source",       "speed source selector",  "0x02",  S, kSpeedSource,  "0x02",   10, 1, 4},
  {"integration-time",   "integration time speed", "0x64",  S, kIntegration,  "0x0064", 12, 2, 5},
  {"multiplier",         "multiplier",             "0x01",  S, kOneOnly,      "0x0001", 15, 2, 6},
  {"divisor",            "divisor",                "0x01",  S, kOneOnly,      "0x0001", 18, 2, 7},
}};
// clang-format on

constexpr std::array<std::uint32_t, 8> kSrdo1Mapping{
    0x61200108, 0x61210108, 0x61200208, 0x61210208, 0x61200308, 0x61210308, 0x61200408, 0x61210408,
};
constexpr std::array<std::uint32_t, 4> kSrdo2Mapping{0x61240108, 0x61250108, 0x61240208,
                                                     0x61250208};

// The position and speed records: the highest sub-index, then one sub-index byte
// before each value (the speed object has no sub-index 3).
constexpr std::array<RecordConstant, 3> kPositionConstants{{{0, 0x02}, {1, 0x01}, {4, 0x02}}};
constexpr std::array<RecordConstant, 7> kSpeedConstants{
    {{0, 0x07}, {1, 0x01}, {4, 0x02}, {9, 0x04}, {11, 0x05}, {14, 0x06}, {17, 0x07}}};

// An SRDO record starts with 12 bytes of communication parameters.
constexpr std::array<PageRules, 4> kPages{{
    {.name = "srdo1",
     .configurationObject = 0x1301,
     .fields = kSrdo1,
     .parameterBytes = 12,
     .constants = {},
     .mappingObject = 0x1381,
     .fixedMapping = kSrdo1Mapping,
     .signatureObject = 0x13FF,
     .signatureSubIndex = 1,
     .signatureName = "SRDO 1 signature"},
    {.name = "srdo2",
     .configurationObject = 0x1302,
     .fields = kSrdo2,
     .parameterBytes = 12,
     .constants = {},
     .mappingObject = 0x1382,
     .fixedMapping = kSrdo2Mapping,
     .signatureObject = 0x13FF,
     .signatureSubIndex = 2,
     .signatureName = "SRDO 2 signature"},
    {.name = "position",
     .configurationObject = 0x6100,
     .fields = kPosition,
     .parameterBytes = 9,
     .constants = kPositionConstants,
     .mappingObject = 0,
     .fixedMapping = {},
     .signatureObject = 0x61FF,
     .signatureSubIndex = 1,
     .signatureName = "Safety position signature"},
    {.name = "speed",
     .configurationObject = 0x6101,
     .fields = kSpeed,
     .parameterBytes = 20,
     .constants = kSpeedConstants,
     .mappingObject = 0,
     .fixedMapping = {},
     .signatureObject = 0x61FF,
     .signatureSubIndex = 2,
     .signatureName = "Safety speed signature"},
}};

} // namespace rules

// The rules of the four pages in page order.
inline constexpr std::span<const PageRules, kPageCount> kPages = rules::kPages;

// The rules of one page in the order the calculation handles its fields; empty
// for any index that is not a page.
constexpr std::span<const FieldRule> FieldsOfPage(int page) {
    return page >= 0 && page < kPageCount ? kPages[static_cast<std::size_t>(page)].fields
                                          : std::span<const FieldRule>{};
}

constexpr bool IsAccepted(const FieldRule& rule, std::int64_t value) {
    const AcceptedValues& accepted = rule.accepted;
    // Most steps are 1, and a division is slow beside the rest of a pass.
    return value >= accepted.minimum && value <= accepted.maximum &&
           (accepted.step == 1 || (value - accepted.minimum) % accepted.step == 0);
}

struct FieldOutcome {
    std::int64_t value; // what goes into the record
    bool refused;       // the field's text must become rule.resetText
};

constexpr FieldOutcome ValidateField(const FieldRule& rule, std::int64_t value) {
    return IsAccepted(rule, value) ? FieldOutcome{value, false}
                                   : FieldOutcome{rule.Substitute(), true};
}

} // namespace tessarel

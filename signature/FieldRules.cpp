#include "signature/FieldRules.h"

#include <array>

namespace tessarel {
namespace {

constexpr AcceptedValues kDirection{0, 1, 1, "0 or 1"};
constexpr AcceptedValues kRefreshTime{10, 65535, 1, "10 to 65535"};
constexpr AcceptedValues kSrvt{20, 20, 1, "20 only"};
constexpr AcceptedValues kCobId1{0x101, 0x17F, 2, "odd values from 0x101 to 0x17F"};
constexpr AcceptedValues kCobId2{0x102, 0x180, 2, "even values from 0x102 to 0x180"};
constexpr AcceptedValues kEveryValue{0, 0xFFFFFFFF, 1, "every value"};
constexpr AcceptedValues kSpeedSource{2, 2, 1, "2 only"};
constexpr AcceptedValues kIntegrationTime{100, 200, 100, "100 or 200"};
constexpr AcceptedValues kOneOnly{1, 1, 1, "1 only"};

constexpr auto S = Conversion::Signed;
constexpr auto U = Conversion::Unsigned;

// clang-format off
constexpr std::array kRules{
//  page          field     parameter             default  conv accepted           subst  reset     offset width
    FieldRule{Srdo1Page,    "Edit1",  "direction",          "0x01",  S, kDirection,        1,     "0x01",   0, 1},
    FieldRule{Srdo1Page,    "Edit2",  "refresh-time",       "0x19",  S, kRefreshTime,      25,    "0x19",   1, 2},
    FieldRule{Srdo1Page,    "Edit29", "srvt",               "0x14",  S, kSrvt,             20,    "0x14",   3, 1},
    FieldRule{Srdo1Page,    "Edit3",  "cob-id1",            "0x101", S, kCobId1,           0x101, "0x101",  4, 4},
    FieldRule{Srdo1Page,    "Edit4",  "cob-id2",            "0x102", S, kCobId2,           0x102, "0x102",  8, 4},
    FieldRule{Srdo2Page,    "Edit21", "direction",          "0x01",  S, kDirection,        1,     "0x01",   0, 1},
    FieldRule{Srdo2Page,    "Edit22", "refresh-time",       "0x19",  S, kRefreshTime,      25,    "0x19",   1, 2},
    FieldRule{Srdo2Page,    "Edit30", "srvt",               "0x14",  S, kSrvt,             20,    "0x14",   3, 1},
    FieldRule{Srdo2Page,    "Edit23", "cob-id1",            "0x111", S, kCobId1,           0x111, "0x111",  4, 4},
    FieldRule{Srdo2Page,    "Edit24", "cob-id2",            "0x112", S, kCobId2,           0x112, "0x112",  8, 4},
    FieldRule{PositionPage, "Edit20", "rotation-direction", "0x00",  S, kDirection,        0,     "0x00",   2, 2},
    FieldRule{PositionPage, "Edit17", "preset-value",       "0x00",  U, kEveryValue,       0,     "",       5, 4},
    FieldRule{SpeedPage,    "Edit18", "rotation-direction", "0x00",  S, kDirection,        0,     "0x0000", 2, 2},
    FieldRule{SpeedPage,    "Edit19", "preset-value",       "0x00",  U, kEveryValue,       0,     "",       5, 4},
    FieldRule{SpeedPage,    "Edit25", "speed-source",       "0x02",  S, kSpeedSource,      2,     "0x02",   10, 1},
    FieldRule{SpeedPage,    "Edit26", "integration-time",   "0x64",  S, kIntegrationTime,  100,   "0x0064", 12, 2},
    FieldRule{SpeedPage,    "Edit27", "multiplier",         "0x01",  S, kOneOnly,          1,     "0x0001", 15, 2},
    FieldRule{SpeedPage,    "Edit28", "divisor",            "0x01",  S, kOneOnly,          1,     "0x0001", 18, 2},
};
// clang-format on

// Where each page's rules start in kRules; one more entry marks the end.
constexpr std::array<std::size_t, 5> kPageStart{0, 5, 10, 12, 18};

constexpr bool PageStartsMatchRules() {
    if (kPageStart.back() != kRules.size()) {
        return false;
    }
    for (std::size_t page = 0; page + 1 < kPageStart.size(); ++page) {
        for (std::size_t i = kPageStart[page]; i < kPageStart[page + 1]; ++i) {
            if (kRules[i].page != static_cast<int>(page)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(PageStartsMatchRules());

} // namespace

std::span<const FieldRule> FieldsOfPage(int page) {
    if (page < Srdo1Page || page > SpeedPage) {
        return {};
    }
    const auto index = static_cast<std::size_t>(page);
    return std::span(kRules).subspan(kPageStart[index], kPageStart[index + 1] - kPageStart[index]);
}

bool IsAccepted(const FieldRule& rule, std::int64_t value) {
    const AcceptedValues& accepted = rule.accepted;
    return value >= accepted.minimum && value <= accepted.maximum &&
           (value - accepted.minimum) % accepted.step == 0;
}

FieldOutcome ValidateField(const FieldRule& rule, std::int64_t value) {
    if (IsAccepted(rule, value)) {
        return {value, false};
    }
    return {rule.substitute, true};
}

} // namespace tessarel

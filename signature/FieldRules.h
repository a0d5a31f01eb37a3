#pragma once

#include "signature/FieldText.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tessarel {

// Page index of the window's page control.
enum Page : int { Srdo1Page = 0, Srdo2Page = 1, PositionPage = 2, SpeedPage = 3, InfoPage = 4 };

inline constexpr int kPageCount = 5;
inline constexpr std::size_t kMaxFieldsPerPage = 6;

// A value is accepted when minimum <= value <= maximum and (value - minimum) is a
// multiple of step: "odd values from 0x101 to 0x17F" is {0x101, 0x17F, 2},
// "100 or 200" is {100, 200, 100}.
struct AcceptedValues {
    std::int64_t minimum;
    std::int64_t maximum;
    std::int64_t step;
    std::string_view description;
};

struct FieldRule {
    int page;
    std::string_view field;     // the window's control
    std::string_view parameter; // the command line's name for it
    std::string_view defaultText;
    Conversion conversion;
    AcceptedValues accepted;
    std::int64_t substitute;
    std::string_view resetText; // empty where every value is accepted
    std::size_t recordOffset;
    std::size_t recordWidth;
};

// The rules of one page in the order the calculation handles its fields; empty
// for the info page and for any index that is not a page.
std::span<const FieldRule> FieldsOfPage(int page);

bool IsAccepted(const FieldRule& rule, std::int64_t value);

struct FieldOutcome {
    std::int64_t value; // what goes into the record
    bool refused;       // the field's text must become rule.resetText
};

FieldOutcome ValidateField(const FieldRule& rule, std::int64_t value);

} // namespace tessarel

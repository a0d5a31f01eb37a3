/*
 * Tests how ParseDcfNumber reads a value's text: decimal, hex with either case of prefix, octal
 * after a leading zero, surrounding blanks, one leading minus, and a sum of $NODEID with exactly
 * one number. Each row fixes the status, the value (compared only when the status is Read) and the
 * usesNodeId and octal flags.
 */
#include "dcf/DcfNumber.h"

#include <gtest/gtest.h>
#include <limits>

namespace tessarel::dcf {
namespace {

using Status = check::ValueNumber::Status;

// `value` is ignored unless `status` is Read, so the zeros in other rows are placeholders.
struct NumberCase {
    const char* text;
    std::optional<std::int64_t> nodeId;
    Status status;
    std::int64_t value;
    bool usesNodeId;
    bool octal;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class DcfNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(DcfNumberTest, ReadsTheNumberAsTheFileMeansIt) {
    const NumberCase& c = GetParam();
    const check::ValueNumber number = ParseDcfNumber(c.text, c.nodeId);
    EXPECT_EQ(number.status, c.status);
    if (c.status == Status::Read) {
        EXPECT_EQ(number.value, c.value);
    }
    EXPECT_EQ(number.usesNodeId, c.usesNodeId);
    EXPECT_EQ(number.octal, c.octal);
}

// "-9223372036854775808" must read as kMin even though its magnitude is one above kMax, so the
// range check must take the sign into account.
constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
// An empty optional means no node ID was supplied.
constexpr std::optional<std::int64_t> kNoNode;

// "08" is Unreadable because the leading zero makes it octal and 8 is no octal digit; "0" alone is
// not flagged octal but "00" is. "99999999999999999999x" is Unreadable rather than OutOfRange, so
// the trailing garbage decides the status before the size does. Only a leading minus is accepted
// as a sign, not a plus.
INSTANTIATE_TEST_SUITE_P(
    Syntax, DcfNumberTest,
    testing::Values(
        // clang-format off
        NumberCase{"0", kNoNode, Status::Read, 0, false, false},
        NumberCase{"288", kNoNode, Status::Read, 288, false, false},
        NumberCase{"0x120", kNoNode, Status::Read, 0x120, false, false},
        NumberCase{"0X12a", kNoNode, Status::Read, 0x12A, false, false},
        NumberCase{"0x61200108", kNoNode, Status::Read, 0x61200108, false, false},
        NumberCase{"0440", kNoNode, Status::Read, 288, false, true},
        NumberCase{"010", kNoNode, Status::Read, 8, false, true}, // not ten
        NumberCase{"00", kNoNode, Status::Read, 0, false, true},
        NumberCase{" \t25 ", kNoNode, Status::Read, 25, false, false},
        NumberCase{"-1", kNoNode, Status::Read, -1, false, false},
        NumberCase{"-0x10", kNoNode, Status::Read, -16, false, false},
        NumberCase{"", kNoNode, Status::Empty, 0, false, false},
        NumberCase{"  ", kNoNode, Status::Empty, 0, false, false},
        NumberCase{"08", kNoNode, Status::Unreadable, 0, false, false},
        NumberCase{"0x", kNoNode, Status::Unreadable, 0, false, false},
        NumberCase{"0xG1", kNoNode, Status::Unreadable, 0, false, false},
        NumberCase{"25ms", kNoNode, Status::Unreadable, 0, false, false},
        NumberCase{"1 2", kNoNode, Status::Unreadable, 0, false, false},
        NumberCase{"0x 5", kNoNode, Status::Unreadable, 0, false, false},
        NumberCase{"+5", kNoNode, Status::Unreadable, 0, false, false},
        NumberCase{"-", kNoNode, Status::Unreadable, 0, false, false},
        NumberCase{"--1", kNoNode, Status::Unreadable, 0, false, false},
        NumberCase{"1+", kNoNode, Status::Unreadable, 0, false, false},
        NumberCase{"9223372036854775807", kNoNode, Status::Read, kMax, false, false},
        NumberCase{"9223372036854775808", kNoNode, Status::OutOfRange, 0, false, false},
        NumberCase{"-9223372036854775808", kNoNode, Status::Read, kMin, false, false},
        NumberCase{"-9223372036854775809", kNoNode, Status::OutOfRange, 0, false, false},
        NumberCase{"0x10000000000000000", kNoNode, Status::OutOfRange, 0, false, false},
        NumberCase{"99999999999999999999x", kNoNode, Status::Unreadable, 0, false, false},
        // The format sums only the node ID and a number.
        NumberCase{"0x7FFFFFFFFFFFFFFF+1", kNoNode, Status::Unreadable, 0, false, false},
        NumberCase{"0x100+0x21", kNoNode, Status::Unreadable, 0, false, false},
        NumberCase{"1+1+1", kNoNode, Status::Unreadable, 0, false, false} // clang-format on
        ));

// $NODEID is matched in any letter case, blanks may surround the plus, and either order is
// accepted. usesNodeId stays set even when the sum is Unreadable, but not for "$NODEID-1",
// "-$NODEID" or "$NODE+1". "$NODEID+012" is 1 plus octal 12, giving 11. A sum that overflows is
// OutOfRange.
INSTANTIATE_TEST_SUITE_P(NodeId, DcfNumberTest,
                         testing::Values(
                             // clang-format off
        NumberCase{"$NODEID+0x100", 1, Status::Read, 0x101, true, false},
        NumberCase{"$nodeid + 0x180", 5, Status::Read, 0x185, true, false},
        NumberCase{"0x100+$NODEID", 127, Status::Read, 0x17F, true, false},
        NumberCase{"$NODEID", 3, Status::Read, 3, true, false},
        NumberCase{"$NODEID+012", 1, Status::Read, 11, true, true},
        NumberCase{"$NODEID+0x100", kNoNode, Status::NeedsNodeId, 0, true, false},
        NumberCase{"$NODEID+$NODEID", 1, Status::Unreadable, 0, true, false},
        NumberCase{"$NODEID+", 1, Status::Unreadable, 0, true, false},
        NumberCase{"$NODEID+0x100+1", 1, Status::Unreadable, 0, true, false},
        NumberCase{"1+$NODEID+1", 1, Status::Unreadable, 0, true, false},
        NumberCase{"$NODEID-1", 1, Status::Unreadable, 0, false, false},
        NumberCase{"-$NODEID", 1, Status::Unreadable, 0, false, false},
        NumberCase{"$NODE+1", 1, Status::Unreadable, 0, false, false},
        NumberCase{"0x7FFFFFFFFFFFFFFF+$NODEID", 1, Status::OutOfRange, 0, true, false} // clang-format on
                             ));

} // namespace
} // namespace tessarel::dcf

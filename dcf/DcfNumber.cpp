/*
 * Reads numbers as a device configuration file writes them, with an optional minus, a decimal, 0x
 * hexadecimal or leading-0 octal literal, and $NODEID plus one literal. Each result says whether
 * the number read, overflowed, was unreadable or needs a node ID. ReadDigits does the digit work
 * for every form, ReadLiteral picks the base from the prefix, ParseDcfNumber handles sign, sum and
 * node ID, and ReadAsDecimal takes plain decimal only.
 */
#include "dcf/DcfNumber.h"

#include "encoding/AsciiText.h"

#include <limits>

namespace tessarel::dcf {
namespace {

using Status = check::ValueNumber::Status;

bool IsNodeIdTerm(std::string_view term) {
    return EqualIgnoringAsciiCase(term, "$NODEID");
}

struct Literal {
    Status status = Status::Read;
    std::uint64_t magnitude = 0;
    bool octal = false;
};

// Unsigned digits only; the largest magnitude kept is 2^63, one beyond the int64 range,
// so that the lone "-9223372036854775808" still reads.
Literal ReadDigits(std::string_view term, unsigned base) {
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;
    Literal literal;
    if (term.empty()) {
        return {Status::Unreadable, 0, false};
    }
    bool tooLarge = false;
    for (const char c : term) {
        const int digit = DigitValue(static_cast<unsigned char>(c));
        if (digit < 0 || digit >= static_cast<int>(base)) {
            return {Status::Unreadable, 0, false};
        }
        // This tests whether magnitude * base + digit stays within 2^63 without overflowing.
        // Before the last digit of "9223372036854775808" the magnitude is 922337203685477580, and
        // (2^63 - 8) / 10 equals it, so 2^63 is kept; a last digit 9 gives 922337203685477579, so
        // that term is too large.
        if (literal.magnitude > (kLimit - static_cast<unsigned>(digit)) / base) {
            tooLarge = true;
        } else {
            literal.magnitude = literal.magnitude * base + static_cast<unsigned>(digit);
        }
    }
    if (tooLarge) {
        literal.status = Status::OutOfRange;
    }
    return literal;
}

Literal ReadLiteral(std::string_view term) {
    if (term.size() >= 2 && term[0] == '0' && (term[1] == 'x' || term[1] == 'X')) {
        return ReadDigits(term.substr(2), 16);
    }
    // A 0 followed by more characters is octal of the rest, so "08" is unreadable while "0" alone
    // reads as decimal.
    if (term.size() >= 2 && term[0] == '0') {
        Literal literal = ReadDigits(term.substr(1), 8);
        literal.octal = literal.status != Status::Unreadable;
        return literal;
    }
    return ReadDigits(term, 10);
}

} // namespace

check::ValueNumber ParseDcfNumber(std::string_view text, std::optional<std::int64_t> nodeId) {
    text = TrimBlanks(text);
    check::ValueNumber number;
    if (text.empty()) {
        return number;
    }
    constexpr auto kMaximum = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // A negative number is a single literal, never a sum or $NODEID, and may reach the int64
    // minimum since ReadDigits keeps up to 2^63.
    if (text[0] == '-') {
        const Literal literal = ReadLiteral(text.substr(1));
        number.status = literal.status;
        number.octal = literal.octal;
        if (literal.status == Status::Read) {
            // Two's complement: negating 2^63 as an unsigned gives the int64 minimum.
            number.value = static_cast<std::int64_t>(~literal.magnitude + 1);
        }
        return number;
    }
    std::uint64_t sum = 0;
    bool tooLarge = false;
    std::size_t terms = 0;
    // terms counts the '+' signs: it is 0 after a lone term, 1 after two.
    for (;; ++terms) {
        const std::size_t plus = text.find('+');
        const std::string_view term = TrimBlanks(text.substr(0, plus));
        std::uint64_t addend = 0;
        if (IsNodeIdTerm(term)) {
            if (number.usesNodeId) {
                return {Status::Unreadable, 0, true, number.octal};
            }
            number.usesNodeId = true;
            addend = nodeId ? static_cast<std::uint64_t>(*nodeId) : 0;
        } else {
            const Literal literal = ReadLiteral(term);
            if (literal.status == Status::Unreadable) {
                return {Status::Unreadable, 0, number.usesNodeId, false};
            }
            number.octal = number.octal || literal.octal;
            tooLarge = tooLarge || literal.status == Status::OutOfRange;
            addend = literal.magnitude;
        }
        // Once too large, the sum stops growing while later terms are still read, so an unreadable
        // one is still reported. A lone 2^63 reads in ReadDigits but is out of range here.
        tooLarge = tooLarge || addend > kMaximum - sum;
        sum = tooLarge ? sum : sum + addend;
        if (plus == std::string_view::npos) {
            break;
        }
        text.remove_prefix(plus + 1);
    }
    // The format knows only the node ID plus one number; another reader stops at the '+'
    // of any other sum and reads another value.
    if (terms > 1 || (terms == 1 && !number.usesNodeId)) {
        return {Status::Unreadable, 0, number.usesNodeId, false};
    }
    if (tooLarge) {
        number.status = Status::OutOfRange;
    } else if (number.usesNodeId && !nodeId) {
        number.status = Status::NeedsNodeId;
    } else {
        number.status = Status::Read;
        number.value = static_cast<std::int64_t>(sum);
    }
    return number;
}

std::optional<std::int64_t> ReadAsDecimal(std::string_view text) {
    // Plain decimal only after trimming, with no sign, prefix or $NODEID; a magnitude of 2^63 is
    // refused.
    const Literal literal = ReadDigits(TrimBlanks(text), 10);
    constexpr auto kMaximum = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (literal.status != Status::Read || literal.magnitude > kMaximum) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(literal.magnitude);
}

} // namespace tessarel::dcf

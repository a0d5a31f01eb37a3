/*
 * Fixes how ConvertFieldText reads a field's text, in UTF-16 or UTF-8, as signed or unsigned. A
 * leading lower-case "0x" chooses hexadecimal; otherwise ASCII white space and one sign are
 * skipped before decimal digits. Reading stops at the first unit that is not a digit of the base.
 * Signed readings outside the 32-bit signed range give 0; unsigned ones saturate at 0xFFFFFFFF and
 * negatives wrap. Table cases pin single behaviours, and a model written digit by digit checks
 * random texts.
 */
#include "signature/FieldText.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace tessarel {
namespace {

// One reading: the text, how to convert it, and the number ConvertFieldText must return.
struct ConversionCase {
    std::u16string text;
    Conversion conversion;
    std::int64_t expected;
};

// Narrows each unit to char so the text appears in test output.
void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << "\"" << std::string(c.text.begin(), c.text.end()) << "\" "
        << (c.conversion == Conversion::Signed ? "signed" : "unsigned");
}

class ConvertFieldTextTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(ConvertFieldTextTest, ReadsAsTheWindowAlwaysHas) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(ConvertFieldText(c.text, c.conversion), c.expected);
}

// Short aliases keep each case on one table row.
constexpr auto S = Conversion::Signed;
constexpr auto U = Conversion::Unsigned;

// The prefix is tested before any blank is skipped, so " 0x14" is decimal and stops at the x.
// After "0x", a sign, blank or second prefix ends the number at once, giving 0.
INSTANTIATE_TEST_SUITE_P(
    BaseChoice, ConvertFieldTextTest,
    testing::Values(ConversionCase{u"0x01", S, 1}, ConversionCase{u"0x17f", S, 0x17F},
                    ConversionCase{u"0x17F", S, 0x17F}, ConversionCase{u"0xA", S, 10},
                    ConversionCase{u"0X01", S, 0},  // upper-case X: decimal, stops at X
                    ConversionCase{u" 0x14", S, 0}, // blank before the prefix: decimal
                    ConversionCase{u"010", S, 10},  // no octal
                    ConversionCase{u"0x", S, 0}, ConversionCase{u"0xg", S, 0},
                    ConversionCase{u"0x-5", S, 0}, ConversionCase{u"0x 5", S, 0},
                    ConversionCase{u"0x+5", S, 0}, ConversionCase{u"0x0x5", S, 0},
                    ConversionCase{u"00x5", S, 0}));

// "25ms" reads 25, stopping at m. No blank may follow the sign, and only ASCII white space is
// skipped. An embedded NUL ends "4\0 2" at 4. A lone high surrogate before a digit gives 0, and a
// lone low surrogate after one just ends it.
INSTANTIATE_TEST_SUITE_P(
    Reading, ConvertFieldTextTest,
    testing::Values(ConversionCase{u"", S, 0}, ConversionCase{u"-", S, 0},
                    ConversionCase{u"+", S, 0}, ConversionCase{u"25ms", S, 25},
                    ConversionCase{u"1 2", S, 1}, ConversionCase{u" 20", S, 20},
                    ConversionCase{u"\t\n\v\f\r 20", S, 20}, ConversionCase{u"0x14 ", S, 20},
                    ConversionCase{u"+7", S, 7}, ConversionCase{u"-1", S, -1},
                    ConversionCase{u"- 1", S, 0}, ConversionCase{u"--1", S, 0},
                    ConversionCase{u"abc", S, 0}, ConversionCase{u"1\u00A02", S, 1},
                    ConversionCase{u"\u00A01", S, 0}, // only ASCII white space is skipped
                    ConversionCase{u"\uFF11", S, 0},  // full-width digit is no digit
                    ConversionCase{std::u16string(u"4\0"
                                                  u"2",
                                                  3),
                                   S, 4},
                    ConversionCase{std::u16string{char16_t(0xD800), u'1'}, S, 0},
                    ConversionCase{std::u16string{u'1', char16_t(0xDC00)}, S, 1}));

// The negative limit is one larger, so -2147483648 reads through while 2147483648 gives 0; leading
// zeros after "0x" do not count against the range.
INSTANTIATE_TEST_SUITE_P(SignedRange, ConvertFieldTextTest,
                         testing::Values(ConversionCase{u"2147483647", S, 2147483647},
                                         ConversionCase{u"0x7FFFFFFF", S, 2147483647},
                                         ConversionCase{u"2147483648", S, 0},
                                         ConversionCase{u"0x80000000", S, 0},
                                         ConversionCase{u"0xFFFFFFFF", S, 0},
                                         ConversionCase{u"-2147483648", S, -2147483648LL},
                                         ConversionCase{u"-2147483649", S, 0},
                                         ConversionCase{u"99999999999999999999999999", S, 0},
                                         ConversionCase{u"0x00000000000000000000000001", S, 1}));

// Unsigned negatives wrap modulo 2^32: "-4294967295" gives 4294967296 - 4294967295 = 1, while
// "-4294967296" is past the limit and saturates.
INSTANTIATE_TEST_SUITE_P(
    UnsignedRange, ConvertFieldTextTest,
    testing::Values(ConversionCase{u"0xFFFFFFFF", U, 0xFFFFFFFF},
                    ConversionCase{u"4294967295", U, 0xFFFFFFFF},
                    ConversionCase{u"0x100000000", U, 0xFFFFFFFF},
                    ConversionCase{u"4294967296", U, 0xFFFFFFFF},
                    ConversionCase{u"-4294967296", U, 0xFFFFFFFF},
                    ConversionCase{u"-1", U, 0xFFFFFFFF}, ConversionCase{u"-4294967295", U, 1},
                    ConversionCase{u"-0", U, 0}, ConversionCase{u"0x80000000", U, 0x80000000},
                    ConversionCase{u"0x12345678", U, 0x12345678}, ConversionCase{u"abc", U, 0}));

// count copies of fill, then tail
std::u16string Padded(std::size_t count, char16_t fill, std::u16string_view tail) {
    std::u16string text(count, fill);
    text.append(tail);
    return text;
}

TEST(ConvertFieldTextLongTexts, TheWholeTextIsExamined) {
    // Leading zeros and blanks beyond any buffer size do not change the number.
    EXPECT_EQ(ConvertFieldText(Padded(100000, u' ', u"42"), S), 42);
    EXPECT_EQ(ConvertFieldText(u"0x" + Padded(100000, u'0', u"17F"), S), 0x17F);
    // 100000 nines overflow: 0 when signed, 0xFFFFFFFF when unsigned.
    EXPECT_EQ(ConvertFieldText(std::u16string(100000, u'9'), S), 0);
    EXPECT_EQ(ConvertFieldText(std::u16string(100000, u'9'), U), 0xFFFFFFFF);
}

// A front end that holds UTF-8 reads it without decoding; each text here stands beside
// its UTF-16 decoding (a malformed byte decodes to U+FFFD).
TEST(ConvertFieldTextUtf8, BytesReadAsTheirUtf16Text) {
    struct Case {
        std::string_view utf8;
        std::u16string_view utf16;
        std::int64_t expected;
    };
    // Each UTF-8 byte is read as one unit. None of these non-ASCII bytes is a digit or white
    // space, so each ends or blocks a number where its decoded character would. "-4294967295"
    // followed by the euro sign is below the signed range and reads 0.
    const Case cases[] = {
        {"1\xC2\xA0"
         "2",
         u"1\u00A02", 1},
        {"\xC2\xA0"
         "1",
         u"\u00A01", 0},
        {"\xEF\xBC\x91", u"\uFF11", 0},
        {"-\xE3\x80\x80"
         "5",
         u"-\u30005", 0},
        {"0x1\xC3\xA9", u"0x1\u00E9", 1},
        {"7\xC3", u"7\uFFFD", 7},
        {" \x80"
         "3",
         u" \uFFFD3", 0},
        {"0x\xFF", u"0x\uFFFD", 0},
        {"\xF0\x9F\x98\x80"
         "9",
         u"\U0001F6009", 0},
        {"-4294967295\xE2\x82\xAC", u"-4294967295\u20AC", 0},
    };
    for (const Case& c : cases) {
        for (const Conversion conversion : {S, U}) {
            EXPECT_EQ(ConvertFieldText(c.utf8, conversion), ConvertFieldText(c.utf16, conversion))
                << "\"" << c.utf8 << "\"";
        }
        EXPECT_EQ(ConvertFieldText(c.utf8, S), c.expected) << "\"" << c.utf8 << "\"";
    }
}

TEST(ConvertFieldTextDigits, TheTableAgreesWithDigitValueForEveryUnit) {
    // Includes the negative char values, so a table indexed by the byte must handle both
    // signednesses of char.
    for (int byte = -128; byte < 128; ++byte) {
        const auto c = static_cast<char>(byte);
        ASSERT_EQ(field_text::DigitOf(c), DigitValue(static_cast<char32_t>(c))) << byte;
    }
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        ASSERT_EQ(field_text::DigitOf(static_cast<char16_t>(unit)), DigitValue(unit))
            << static_cast<unsigned>(unit);
    }
}

// The reading as it was first written, a digit at a time through DigitValue, the
// magnitude left alone once it is past the unsigned limit.
template <class Char>
std::int64_t ModelConversion(std::basic_string_view<Char> text, Conversion conversion) {
    std::uint64_t magnitude = 0;
    bool negative = false;
    int base = 10;
    std::size_t at = 0;
    // The prefix is checked first, so white space and a sign are looked for only in decimal texts.
    if (text.size() >= 2 && text[0] == '0' && text[1] == 'x') {
        base = 16;
        at = 2;
    } else {
        while (at < text.size() && field_text::IsWhiteSpace(text[at])) {
            ++at;
        }
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            negative = text[at++] == '-';
        }
    }
    for (; at < text.size(); ++at) {
        const int digit = DigitValue(static_cast<char32_t>(text[at]));
        if (digit < 0 || digit >= base) {
            break;
        }
        // Once past the limit the magnitude stops growing: at most 0xFFFFFFFF * 16 + 15, well
        // inside 64 bits, so any length of digits cannot wrap it.
        if (magnitude <= field_text::kUnsignedLimit) {
            magnitude =
                magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        }
    }
    if (conversion == Conversion::Signed) {
        // One extra on the negative side admits -2147483648 while 2147483648 gives 0.
        const std::uint64_t limit =
            negative ? field_text::kSignedLimit + 1 : field_text::kSignedLimit;
        return magnitude > limit ? 0
                                 : (negative ? -static_cast<std::int64_t>(magnitude)
                                             : static_cast<std::int64_t>(magnitude));
    }
    if (magnitude > field_text::kUnsignedLimit) {
        return static_cast<std::int64_t>(field_text::kUnsignedLimit);
    }
    // Wrapping modulo 2^32: "-1" gives (0x100000000 - 1) & 0xFFFFFFFF = 0xFFFFFFFF, and "-0" gives
    // 0x100000000 & 0xFFFFFFFF = 0.
    return static_cast<std::int64_t>(negative ? (field_text::kUnsignedLimit + 1 - magnitude) &
                                                    field_text::kUnsignedLimit
                                              : magnitude);
}

// Texts of digits around the limits, signs, blanks, "0x" and bytes that end a number.
TEST(ConvertFieldTextDigits, AgreesWithTheModelOverRandomTexts) {
    // Pieces joined at random can form the limits, e.g. "42949" + "67295" is 4294967295 and
    // "2147483" + "648" is 2147483648, beside signs, blanks, "0x" and bytes that end a number.
    constexpr std::string_view kPieces[] = {
        "0x", "0", "1",  "4", "7",        "9",    "a",     "F",     "f",       "g",   "-",
        "+",  " ", "\t", "x", "\xC3\xA9", "\xFF", "42949", "67295", "2147483", "648", "ffffffff"};
    std::mt19937 random(20261217);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
    std::uniform_int_distribution<int> count(0, 8);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (int n = count(random); n > 0; --n) {
            text += kPieces[piece(random)];
        }
        // Each byte is widened to one unit, not decoded, so both overloads see the same sequence
        // of units.
        const std::u16string units(text.begin(), text.end());
        for (const Conversion conversion : {S, U}) {
            ASSERT_EQ(ConvertFieldText(text, conversion),
                      ModelConversion(std::string_view(text), conversion))
                << "\"" << text << "\"";
            ASSERT_EQ(ConvertFieldText(units, conversion),
                      ModelConversion(std::u16string_view(units), conversion))
                << "\"" << text << "\"";
        }
    }
}

} // namespace
} // namespace tessarel

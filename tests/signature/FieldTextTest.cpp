#include "signature/FieldText.h"

#include <gtest/gtest.h>
#include <string>

namespace tessarel {
namespace {

struct ConversionCase {
    std::u16string text;
    Conversion conversion;
    std::int64_t expected;
};

void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << "\"" << std::string(c.text.begin(), c.text.end()) << "\" "
        << (c.conversion == Conversion::Signed ? "signed" : "unsigned");
}

class ConvertFieldTextTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(ConvertFieldTextTest, ReadsAsTheWindowAlwaysHas) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(ConvertFieldText(c.text, c.conversion), c.expected);
}

constexpr auto S = Conversion::Signed;
constexpr auto U = Conversion::Unsigned;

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

} // namespace
} // namespace tessarel

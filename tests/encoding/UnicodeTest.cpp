#include "encoding/Unicode.h"

#include "encoding/TextFile.h"

#include <gtest/gtest.h>
#include <string>

namespace tessarel {
namespace {

struct Utf8Case {
    std::string_view bytes;
    std::u16string_view units;
};

// Each malformed byte is one U+FFFD, so what follows it is still read.
constexpr Utf8Case kUtf8Cases[] = {
    {"", u""},
    {"0x1A", u"0x1A"},
    {"\xC3\xA4", u"\u00E4"},
    {"\xE2\x82\xAC", u"\u20AC"},
    {"\xF0\x9F\x98\x80", u"\U0001F600"},
    {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong
    {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // a surrogate's UTF-8 form
    {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
    {"\xF8\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // no such lead byte
    {"\xE2\x82", u"\uFFFD\uFFFD"},                     // cut short
    {"1\x80"
     "2",
     u"1\uFFFD2"},
};

TEST(Utf8ToUtf16, ReadsWellFormedTextAndReplacesEachMalformedByte) {
    for (const Utf8Case& c : kUtf8Cases) {
        EXPECT_EQ(Utf8ToUtf16(c.bytes), c.units) << testing::PrintToString(std::string(c.bytes));
    }
}

TEST(Utf16ToUtf8, PairsSurrogatesAndReplacesLoneOnes) {
    EXPECT_EQ(Utf16ToUtf8(u"a\u00E4\u20AC\U0001F600"), "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'x', char16_t{0xD800}, u'y'}), "x\xEF\xBF\xBDy");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t{0xDC00}, char16_t{0xD800}}),
              "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(TextFile, Utf16WithItsMarkRoundTripsAndAnythingElseStaysBytes) {
    const std::string text = "[1301]\r\nName=\xC3\xA4\xF0\x9F\x98\x80\r\n";
    for (const TextFileEncoding encoding :
         {TextFileEncoding::Bytes, TextFileEncoding::Utf16LittleEndian,
          TextFileEncoding::Utf16BigEndian}) {
        const std::optional<TextFile> decoded = DecodeTextFile(EncodeTextFile(text, encoding));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->encoding, encoding);
        EXPECT_EQ(decoded->text, text);
    }
    EXPECT_EQ(DecodeTextFile("\xEF\xBB\xBF[1]")->encoding, TextFileEncoding::Bytes);
}

TEST(TextFile, Utf16ThatIsNoUtf16IsRefused) {
    EXPECT_FALSE(DecodeTextFile(std::string("\xFF\xFE"
                                            "a",
                                            3)));                     // odd length
    EXPECT_FALSE(DecodeTextFile(std::string("\xFF\xFE\x00\xD8", 4))); // lone high
    EXPECT_FALSE(DecodeTextFile(std::string("\xFF\xFE\x00\xDC"
                                            "a\x00",
                                            6))); // lone low
    EXPECT_FALSE(DecodeTextFile(std::string("\xFE\xFF\xD8\x00\x00"
                                            "a",
                                            6))); // high, no low
}

} // namespace
} // namespace tessarel

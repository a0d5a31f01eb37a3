#include "encoding/Unicode.h"

#include "encoding/TextFile.h"
#include "encoding/Utf16Decoder.h"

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

// A pipe hands the bytes out in pieces of any size: every cut, through a unit or between
// the two halves of a surrogate pair, gives the text of the whole.
TEST(Utf16Decoder, TextCutAnywhereDecodesAsTheWhole) {
    const std::string text = "a\xC3\xA4\xF0\x9F\x98\x80\r\nb";
    for (const TextFileEncoding encoding :
         {TextFileEncoding::Utf16LittleEndian, TextFileEncoding::Utf16BigEndian}) {
        const std::string bytes = EncodeTextFile(text, encoding).substr(2);
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
            Utf16Decoder decoder(encoding == TextFileEncoding::Utf16BigEndian);
            std::string decoded;
            ASSERT_TRUE(decoder.Decode(std::string_view(bytes).substr(0, cut), decoded));
            // Byte 6 is between the halves of the pair.
            EXPECT_EQ(decoder.AtCodePointEnd(), cut % 2 == 0 && cut != 6) << cut;
            ASSERT_TRUE(decoder.Decode(std::string_view(bytes).substr(cut), decoded));
            EXPECT_TRUE(decoder.AtCodePointEnd());
            EXPECT_EQ(decoded, text) << "cut at " << cut;
        }
    }
    Utf16Decoder decoder(false);
    std::string decoded;
    EXPECT_FALSE(decoder.Decode(std::string("x\x00\x00\xDC", 4), decoded)); // lone low
    EXPECT_EQ(decoded, "x");
}

} // namespace
} // namespace tessarel

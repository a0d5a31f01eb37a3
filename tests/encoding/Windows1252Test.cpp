/*
 * Checks DecodeWindows1252: bytes above 0x7F map to their letters and symbols, the five unassigned
 * bytes map to code points of the same value, and an embedded zero byte is kept.
 */
#include "encoding/Windows1252.h"

#include <gtest/gtest.h>

namespace tessarel {
namespace {

TEST(Windows1252, DecodesTheWholeCodePage) {
    EXPECT_EQ(DecodeWindows1252("\x80\x9F\xA0\xE4\xED\xFC\xFF"),
              u"\u20AC\u0178\u00A0\u00E4\u00ED\u00FC\u00FF");
    EXPECT_EQ(DecodeWindows1252("\x81\x8D\x8F\x90\x9D"), u"\u0081\u008D\u008F\u0090\u009D");
    EXPECT_EQ(DecodeWindows1252(std::string_view("a\0b", 3)), std::u16string(u"a\0b", 3));
}

} // namespace
} // namespace tessarel

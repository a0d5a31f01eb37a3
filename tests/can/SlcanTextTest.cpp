/*
 * Tests the SLCAN text form of CAN frames. EncodeSlcanFrame writes t or T, the identifier in three
 * or eight hex digits, the length digit and the data bytes, ending in a carriage return;
 * DecodeSlcanFrame reads such a line back and gives nothing for a malformed one.
 */
#include "can/SlcanText.h"

#include <gtest/gtest.h>

namespace tessarel::can {
namespace {

CanFrame Make(std::uint32_t id, std::initializer_list<std::uint8_t> data, bool extended = false,
              bool remote = false) {
    CanFrame frame;
    frame.id = id;
    frame.extended = extended;
    frame.remote = remote;
    // The length follows the list given, so an empty list makes a zero-length frame.
    frame.length = static_cast<std::uint8_t>(data.size());
    std::copy(data.begin(), data.end(), frame.data.begin());
    return frame;
}

TEST(SlcanText, FramesGoOutAsTheAdaptersWriteThem) {
    EXPECT_EQ(EncodeSlcanFrame(Make(0x605, {0x40, 0x00, 0x10, 0x00, 0, 0, 0, 0})),
              "t60584000100000000000\r");
    EXPECT_EQ(EncodeSlcanFrame(Make(0x1ABCDEF0, {0xFF}, true)), "T1ABCDEF01FF\r");
    EXPECT_EQ(EncodeSlcanFrame(Make(0x7FF, {})), "t7FF0\r");
}

TEST(SlcanText, ReceivedLinesReadBackAsTheirFrames) {
    struct Case {
        const char* line;
        CanFrame frame;
    };
    const Case cases[] = {
        {"t58584310000100FF0000", Make(0x585, {0x43, 0x10, 0x00, 0x01, 0x00, 0xFF, 0, 0})},
        {"t58581122334455667788", Make(0x585, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88})},
        {"t585811223344556677881A2B", // with the adapter's time stamp
         Make(0x585, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88})},
        {"t7002abcd", Make(0x700, {0xAB, 0xCD})},
        {"T1ABCDEF01FF", Make(0x1ABCDEF0, {0xFF}, true)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeSlcanFrame(c.line), c.frame) << c.line;
    }
    // A remote line carries a length but no data bytes, so the data stay zero while the length is
    // 8.
    CanFrame remote = Make(0x123, {}, false, true);
    remote.length = 8;
    EXPECT_EQ(DecodeSlcanFrame("r1238"), remote);
}

TEST(SlcanText, MalformedLinesAreNoFrames) {
    // These include a length digit of 9, data digits missing or left over, non-hex digits, an
    // unknown first letter and a 29-bit identifier with no length.
    for (const char* line : {"", "z", "t", "t58", "t585", "t5859", "t8008", "t58521", "t585211",
                             "t58521122334", "t5852GG", "x5852aabb", "T1ABCDEF"}) {
        EXPECT_FALSE(DecodeSlcanFrame(line)) << line;
    }
}

} // namespace
} // namespace tessarel::can

#include "dcf/DcfSections.h"

#include "ini/IniText.h"

#include <gtest/gtest.h>

namespace tessarel::dcf {
namespace {

TEST(DcfSectionName, NamesAnObjectOrOneOfItsSubIndices) {
    EXPECT_EQ(ParseSectionName("1301"), (ObjectAddress{0x1301, std::nullopt}));
    EXPECT_EQ(ParseSectionName("1301sub5"), (ObjectAddress{0x1301, 5}));
    EXPECT_EQ(ParseSectionName("13ffSUB2"), (ObjectAddress{0x13FF, 2}));
    EXPECT_EQ(ParseSectionName("13FFSub02"), (ObjectAddress{0x13FF, 2}));
    EXPECT_EQ(ParseSectionName("1381subA"), (ObjectAddress{0x1381, 10}));
    EXPECT_EQ(ParseSectionName("1381subff"), (ObjectAddress{0x1381, 255}));
    for (const char* other : {"DeviceInfo", "130", "13011", "1301sub", "1301sub100", "1301sub-1",
                              "1301 sub5", "1301Value", "G301", "1301sub5x", ""}) {
        EXPECT_EQ(ParseSectionName(other), std::nullopt) << other;
    }
}

TEST(DcfSectionName, UsualSpellingOfAnAddress) {
    EXPECT_EQ(UsualSectionName({0x13FF, 1}), "13FFsub1");
    EXPECT_EQ(UsualSectionName({0x1381, 10}), "1381subA");
    EXPECT_EQ(UsualSectionName({0x6101, std::nullopt}), "6101");
}

TEST(IniSectionNames, ListsEverySectionLineInOrder) {
    const std::vector<std::string_view> names =
        IniSectionNames("top=1\r\n[ A ]\r\n;[B]\r\nk=[C]\r\n[a]\n[D\n  [E]x\n");
    EXPECT_EQ(names, (std::vector<std::string_view>{"A", "a", "E"}));
}

TEST(DcfSections, FindsObjectsUnderAnySpellingAndReportsRepeats) {
    const DcfSections sections("[1301]\n[1301SUB5]\nx=1\n[6101sub1]\n[1301sub05]\n[1301sub5]\n"
                               "[1381sub1]\n[1381sub1]\n");
    EXPECT_EQ(sections.NameOf({0x1301, 5}), "1301SUB5");
    EXPECT_EQ(sections.NameOf({0x1301, std::nullopt}), "1301");
    EXPECT_EQ(sections.NameOf({0x1301, 1}), std::nullopt);
    EXPECT_TRUE(sections.HoldsObject(0x1301));
    EXPECT_TRUE(sections.HoldsObject(0x6101)); // through a sub-index alone
    EXPECT_FALSE(sections.HoldsObject(0x6100));
    EXPECT_EQ(sections.Repeated(),
              (std::vector<ObjectAddress>{{0x1301, 5}, {0x1381, 1}})); // each once
}

} // namespace
} // namespace tessarel::dcf

#include "dcf/SipHash.h"

#include <gtest/gtest.h>

namespace tessarel::dcf {
namespace {

// The reference vectors of the algorithm's authors: the key 00 01 .. 0F, the message
// 00 01 .. of each length; 15 bytes is the paper's worked example.
TEST(SipHash, GivesTheReferenceValues) {
    constexpr std::uint64_t kKey0 = 0x0706050403020100u;
    constexpr std::uint64_t kKey1 = 0x0F0E0D0C0B0A0908u;
    for (const auto& [length, expected] :
         {std::pair{0, 0x726FDB47DD0E0E31u}, std::pair{1, 0x74F839C593DC67FDu},
          std::pair{7, 0xAB0200F58B01D137u}, std::pair{8, 0x93F5F5799A932462u},
          std::pair{15, 0xA129CA6149BE45E5u}}) {
        SipHash hash(kKey0, kKey1);
        for (int byte = 0; byte < length; ++byte) {
            hash.Add(static_cast<unsigned char>(byte));
        }
        EXPECT_EQ(hash.Finish(), expected) << length << " bytes";
    }
    SipHash byWords(kKey0, kKey1);
    byWords.AddWord(0x0706050403020100u);
    for (int byte = 8; byte < 15; ++byte) {
        byWords.Add(static_cast<unsigned char>(byte));
    }
    EXPECT_EQ(byWords.Finish(), 0xA129CA6149BE45E5u);
}

} // namespace
} // namespace tessarel::dcf

/*
 * Holds one constant table of the four encoder blocks, each with its page, its configuration
 * object and the labelled sub-indices in it, a mapping object (0 where there is none) and a
 * labelled signature object and sub-index. A compile-time check keeps the table in page order.
 * IsEncoderObject tests an index against every object the table names, and ObjectName gives
 * display names for the same indices.
 */
#include "dcf/EncoderObjects.h"

#include <algorithm>
#include <utility>

namespace tessarel::dcf {
namespace {

// Both SRDO blocks share one signature object and differ only by sub-index 1 or 2; the two safety
// blocks do the same with kSafetySignatures.
constexpr std::uint16_t kSrdoSignatures = 0x13FF;
constexpr std::uint16_t kSafetySignatures = 0x61FF;

// clang-format off
constexpr std::array<EncoderBlock, 4> kBlocks{{
    {Srdo1Page, 0x1301,
     {{{1, "information direction"}, {2, "refresh time"}, {3, "SRVT"}, {5, "COB-ID 1"},
       {6, "COB-ID 2"}}},
     0x1381, {kSrdoSignatures, 1}, "SRDO 1 signature"},
    {Srdo2Page, 0x1302,
     {{{1, "information direction"}, {2, "refresh time"}, {3, "SRVT"}, {5, "COB-ID 1"},
       {6, "COB-ID 2"}}},
     0x1382, {kSrdoSignatures, 2}, "SRDO 2 signature"},
    {PositionPage, 0x6100,
     {{{1, "rotation direction"}, {2, "preset value"}}},
     0, {kSafetySignatures, 1}, "Safety position signature"},
    {SpeedPage, 0x6101,
     {{{1, "rotation direction"}, {2, "preset value"}, {4, "speed source selector"},
       {5, "integration time speed"}, {6, "multiplier"}, {7, "divisor"}}},
     0, {kSafetySignatures, 2}, "Safety speed signature"},
}};
// clang-format on

constexpr bool BlocksMatchPages() {
    for (std::size_t i = 0; i < kBlocks.size(); ++i) {
        if (kBlocks[i].page != static_cast<int>(i)) {
            return false;
        }
    }
    return true;
}
// Compilation fails if a block sits at another position than its page, for example if SpeedPage
// were listed before PositionPage.
static_assert(BlocksMatchPages());

} // namespace

std::span<const EncoderBlock> EncoderBlocks() {
    return kBlocks;
}

bool IsEncoderObject(std::uint16_t index) {
    return std::any_of(kBlocks.begin(), kBlocks.end(), [&](const EncoderBlock& block) {
        // A mapping of 0 marks a block with none, so index 0 never matches a safety block through
        // it.
        return index == block.configuration || (block.mapping != 0 && index == block.mapping) ||
               index == block.signature.index;
    });
}

std::string_view ObjectName(std::uint16_t index) {
    static constexpr std::pair<std::uint16_t, std::string_view> kNames[] = {
        {0x1301, "SRDO 1 communication parameter"},
        {0x1302, "SRDO 2 communication parameter"},
        {0x1381, "SRDO 1 mapping parameter"},
        {0x1382, "SRDO 2 mapping parameter"},
        {kSrdoSignatures, "safety configuration signature"},
        {0x6100, "safety position configuration"},
        {0x6101, "safety speed configuration"},
        {kSafetySignatures, "safety parameter signature"},
    };
    for (const auto& [object, name] : kNames) {
        if (object == index) {
            return name;
        }
    }
    // An index the list lacks gives an empty view, which callers can tell by empty().
    return {};
}

} // namespace tessarel::dcf

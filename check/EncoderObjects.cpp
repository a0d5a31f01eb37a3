/*
 * Builds a compile-time table with one EncoderBlock per page of kPages, and answers lookups
 * against it. IsEncoderObject and DeclaredSize search that table. DeclaredSize first checks the
 * SRDO index ranges, then the blocks, then a few fixed objects. UnsignedTypeName and ObjectName
 * turn sizes and indices into the words that messages use.
 */
#include "check/EncoderObjects.h"

#include "signature/SrdoRules.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace tessarel::check {
namespace {

// Each block's page number is its position in kPages. Because this runs at compile time, kBlocks
// is a constant and needs no start-up order.
constexpr std::array<EncoderBlock, kPageCount> MakeBlocks() {
    std::array<EncoderBlock, kPageCount> blocks{};
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const PageRules& page = kPages[i];
        blocks[i] = {static_cast<int>(i),
                     page.configurationObject,
                     page.mappingObject,
                     {page.signatureObject, page.signatureSubIndex},
                     page.signatureName};
    }
    return blocks;
}

constexpr std::array<EncoderBlock, kPageCount> kBlocks = MakeBlocks();

} // namespace

std::span<const EncoderBlock> EncoderBlocks() {
    return kBlocks;
}

bool IsEncoderObject(std::uint16_t index) {
    return std::any_of(kBlocks.begin(), kBlocks.end(), [&](const EncoderBlock& block) {
        // A mapping of 0 means the block has none, so that field is matched only when it is set.
        return index == block.configuration || (block.mapping != 0 && index == block.mapping) ||
               index == block.signature.index;
    });
}

std::optional<std::size_t> DeclaredSize(std::uint16_t index, std::uint8_t subIndex) {
    // Every SRDO's objects are laid out alike: its communication parameter (highest
    // sub-index, direction, refresh time, SRVT, transmission type, the two COB-IDs), its
    // mapping (the count, then the entries) and its signature in 0x13FF.
    constexpr std::size_t kCommunication[] = {1, 1, 2, 1, 1, 4, 4};
    // With 64 SRDOs the range is 0x1301 up to 0x1340 inclusive. For example, sub-index 2 (the
    // refresh time) gives 2, and sub-index 7 or above gives nothing.
    if (index >= kFirstSrdoCommunication && index < kFirstSrdoCommunication + kHighestSrdo) {
        return subIndex < std::size(kCommunication) ? std::optional(kCommunication[subIndex])
                                                    : std::nullopt;
    }
    if (index >= kFirstSrdoMapping && index < kFirstSrdoMapping + kHighestSrdo) {
        // Sub-index 0 is the one-byte count; every higher sub-index is a four-byte entry, with no
        // upper bound.
        return subIndex == 0 ? 1 : 4;
    }
    // This loop runs after the SRDO ranges, so a block object inside those ranges is sized by the
    // SRDO layout, not by its field rules.
    for (const EncoderBlock& block : kBlocks) {
        if (index == block.configuration) {
            for (const FieldRule& rule : FieldsOfPage(block.page)) {
                if (rule.subIndex == subIndex) {
                    return rule.recordWidth;
                }
            }
            // A sub-index 0 that no rule lists is taken as the one-byte count.
            return subIndex == 0 ? std::optional<std::size_t>(1) : std::nullopt;
        }
        if (index == block.signature.index) {
            return subIndex == 0 ? 1 : 2;
        }
    }
    switch (index) {
    case 0x1000: // device type
        return 4;
    case 0x1018: // identity: the count, then vendor, product, revision, serial number
        return subIndex == 0 ? 1 : 4;
    case kConfigurationValidObject:
        return 1;
    default:
        return std::nullopt;
    }
}

std::string_view UnsignedTypeName(std::size_t bytes) {
    // Any size other than 1 or 2, including 0, names UNSIGNED32.
    return bytes == 1 ? "UNSIGNED8" : bytes == 2 ? "UNSIGNED16" : "UNSIGNED32";
}

std::string_view ObjectName(std::uint16_t index) {
    static constexpr std::pair<std::uint16_t, std::string_view> kNames[] = {
        {0x1301, "SRDO 1 communication parameter"}, {0x1302, "SRDO 2 communication parameter"},
        {0x1381, "SRDO 1 mapping parameter"},       {0x1382, "SRDO 2 mapping parameter"},
        {0x13FF, "safety configuration signature"}, {0x6100, "safety position configuration"},
        {0x6101, "safety speed configuration"},     {0x61FF, "safety parameter signature"},
    };
    for (const auto& [object, name] : kNames) {
        if (object == index) {
            return name;
        }
    }
    return {};
}

} // namespace tessarel::check

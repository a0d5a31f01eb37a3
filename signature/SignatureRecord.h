#pragma once

#include "signature/FieldRules.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tessarel {

using SignatureRecord = std::array<std::uint8_t, kSignatureRecordCapacity>;

// The fixed mapping entries of an SRDO page (object index << 16 | sub-index << 8 |
// length in bits); empty for every other page.
constexpr std::span<const std::uint32_t> SrdoMapping(int page) {
    return page >= 0 && page < kPageCount ? kPages[static_cast<std::size_t>(page)].fixedMapping
                                          : std::span<const std::uint32_t>{};
}

// The most mapping entries an SRDO record has room for: 12 bytes of communication
// parameters and the count, then 5 bytes per entry.
inline constexpr std::size_t kMaxSrdoMappingEntries = (kSignatureRecordCapacity - 13) / 5;

// Fills the used part of record from the page's field values, given in the order of
// FieldsOfPage(page), and returns its length: 53, 33, 9 or 20 bytes for pages 0 to
// 3, and 0 (nothing written) for any other index.
std::size_t BuildSignatureRecord(int page, std::span<const std::int64_t> values,
                                 SignatureRecord& record);

// The same with the mapping entries an SRDO page's device actually holds in the place of
// the fixed ones; the length is then 13 + 5 bytes per entry. Throws
// std::invalid_argument for another page or more than kMaxSrdoMappingEntries entries.
std::size_t BuildSignatureRecord(int page, std::span<const std::int64_t> values,
                                 std::span<const std::uint32_t> srdoMapping,
                                 SignatureRecord& record);

// A page's record and the signature computed over it.
struct SignedRecord {
    SignatureRecord record{};
    std::size_t recordLength = 0;
    std::uint16_t signature = 0;

    std::span<const std::uint8_t> Record() const { return std::span(record).first(recordLength); }
};

// BuildSignatureRecord, then the CRC of the record.
SignedRecord SignRecord(int page, std::span<const std::int64_t> values);
// The same into signedRecord, for a caller that holds one already.
void SignRecord(int page, std::span<const std::int64_t> values, SignedRecord& signedRecord);
SignedRecord SignRecord(int page, std::span<const std::int64_t> values,
                        std::span<const std::uint32_t> srdoMapping);

} // namespace tessarel

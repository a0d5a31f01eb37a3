#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tessarel {

inline constexpr std::size_t kSignatureRecordCapacity = 100;
using SignatureRecord = std::array<std::uint8_t, kSignatureRecordCapacity>;

// The fixed mapping entries of an SRDO page (object index << 16 | sub-index << 8 |
// length in bits); empty for every other page.
std::span<const std::uint32_t> SrdoMapping(int page);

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

} // namespace tessarel

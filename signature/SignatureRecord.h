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

// Fills the used part of record from the page's field values, given in the order of
// FieldsOfPage(page), and returns its length: 53, 33, 9 or 20 bytes for pages 0 to
// 3, and 0 (nothing written) for any other index.
std::size_t BuildSignatureRecord(int page, std::span<const std::int64_t> values,
                                 SignatureRecord& record);

} // namespace tessarel

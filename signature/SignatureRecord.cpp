#include "signature/SignatureRecord.h"

#include "signature/FieldRules.h"

#include <stdexcept>

namespace tessarel {
namespace {

constexpr std::array<std::uint32_t, 8> kSrdo1Mapping{
    0x61200108, 0x61210108, 0x61200208, 0x61210208, 0x61200308, 0x61210308, 0x61200408, 0x61210408,
};
constexpr std::array<std::uint32_t, 4> kSrdo2Mapping{
    0x61240108,
    0x61250108,
    0x61240208,
    0x61250208,
};

// Offsets 0 to 11 of an SRDO record hold the communication parameters; then the
// number of mapped objects and, for each, its sub-index and the 32-bit entry.
constexpr std::size_t kSrdoMappingOffset = 12;

void PutLittleEndian(SignatureRecord& record, std::size_t offset, std::size_t width,
                     std::uint64_t value) {
    for (std::size_t i = 0; i < width; ++i) {
        record[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Returns the end of the mapping, which is the end of the record.
std::size_t PutSrdoMapping(SignatureRecord& record, std::span<const std::uint32_t> mapping) {
    std::size_t at = kSrdoMappingOffset;
    record[at++] = static_cast<std::uint8_t>(mapping.size());
    for (std::size_t i = 0; i < mapping.size(); ++i) {
        record[at++] = static_cast<std::uint8_t>(i + 1);
        PutLittleEndian(record, at, 4, mapping[i]);
        at += 4;
    }
    return at;
}

// The constant bytes of the position and speed records: the highest sub-index,
// then one sub-index byte before each value (the speed object has no sub-index 3).
struct SubIndexByte {
    std::size_t offset;
    std::uint8_t value;
};
constexpr std::array<SubIndexByte, 3> kPositionConstants{{{0, 0x02}, {1, 0x01}, {4, 0x02}}};
constexpr std::array<SubIndexByte, 7> kSpeedConstants{
    {{0, 0x07}, {1, 0x01}, {4, 0x02}, {9, 0x04}, {11, 0x05}, {14, 0x06}, {17, 0x07}}};

void PutConstants(SignatureRecord& record, std::span<const SubIndexByte> constants) {
    for (const SubIndexByte& constant : constants) {
        record[constant.offset] = constant.value;
    }
}

void PutFieldValues(int page, std::span<const std::int64_t> values, SignatureRecord& record) {
    const std::span<const FieldRule> rules = FieldsOfPage(page);
    if (values.size() != rules.size()) {
        throw std::invalid_argument("BuildSignatureRecord: wrong number of field values");
    }
    for (std::size_t i = 0; i < rules.size(); ++i) {
        PutLittleEndian(record, rules[i].recordOffset, rules[i].recordWidth,
                        static_cast<std::uint64_t>(values[i]));
    }
}

} // namespace

std::span<const std::uint32_t> SrdoMapping(int page) {
    switch (page) {
    case Srdo1Page:
        return kSrdo1Mapping;
    case Srdo2Page:
        return kSrdo2Mapping;
    default:
        return {};
    }
}

std::size_t BuildSignatureRecord(int page, std::span<const std::int64_t> values,
                                 SignatureRecord& record) {
    std::size_t length = 0;
    switch (page) {
    case Srdo1Page:
    case Srdo2Page:
        return BuildSignatureRecord(page, values, SrdoMapping(page), record);
    case PositionPage:
        PutConstants(record, kPositionConstants);
        length = 9;
        break;
    case SpeedPage:
        PutConstants(record, kSpeedConstants);
        length = 20;
        break;
    default:
        return 0;
    }
    PutFieldValues(page, values, record);
    return length;
}

std::size_t BuildSignatureRecord(int page, std::span<const std::int64_t> values,
                                 std::span<const std::uint32_t> srdoMapping,
                                 SignatureRecord& record) {
    if (page != Srdo1Page && page != Srdo2Page) {
        throw std::invalid_argument("BuildSignatureRecord: a mapping belongs to an SRDO page");
    }
    if (srdoMapping.size() > kMaxSrdoMappingEntries) {
        throw std::invalid_argument("BuildSignatureRecord: too many mapping entries");
    }
    const std::size_t length = PutSrdoMapping(record, srdoMapping);
    PutFieldValues(page, values, record);
    return length;
}

} // namespace tessarel

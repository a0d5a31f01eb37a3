#include "signature/SignatureRecord.h"

#include "signature/Crc16.h"

#include <stdexcept>

namespace tessarel {
namespace {

void PutLittleEndian(SignatureRecord& record, std::size_t offset, std::size_t width,
                     std::uint64_t value) {
    for (std::size_t i = 0; i < width; ++i) {
        record[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// The number of mapped objects and, for each, its sub-index and the 32-bit entry.
void PutSrdoMapping(SignatureRecord& record, std::size_t at,
                    std::span<const std::uint32_t> mapping) {
    record[at++] = static_cast<std::uint8_t>(mapping.size());
    for (std::size_t i = 0; i < mapping.size(); ++i) {
        record[at++] = static_cast<std::uint8_t>(i + 1);
        PutLittleEndian(record, at, 4, mapping[i]);
        at += 4;
    }
}

std::size_t PutRecord(const PageRules& page, std::span<const std::int64_t> values,
                      std::span<const std::uint32_t> mapping, SignatureRecord& record) {
    if (values.size() != page.fields.size()) {
        throw std::invalid_argument("BuildSignatureRecord: wrong number of field values");
    }
    for (const RecordConstant& constant : page.constants) {
        record[constant.offset] = constant.value;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        PutLittleEndian(record, page.fields[i].recordOffset, page.fields[i].recordWidth,
                        static_cast<std::uint64_t>(values[i]));
    }
    if (page.mappingObject != 0) {
        PutSrdoMapping(record, page.parameterBytes, mapping);
    }
    return page.RecordLength(mapping.size());
}

} // namespace

std::size_t BuildSignatureRecord(int page, std::span<const std::int64_t> values,
                                 SignatureRecord& record) {
    if (page < 0 || page >= kPageCount) {
        return 0;
    }
    return PutRecord(kPages[static_cast<std::size_t>(page)], values, SrdoMapping(page), record);
}

std::size_t BuildSignatureRecord(int page, std::span<const std::int64_t> values,
                                 std::span<const std::uint32_t> srdoMapping,
                                 SignatureRecord& record) {
    if (SrdoMapping(page).empty()) {
        throw std::invalid_argument("BuildSignatureRecord: a mapping belongs to an SRDO page");
    }
    if (srdoMapping.size() > kMaxSrdoMappingEntries) {
        throw std::invalid_argument("BuildSignatureRecord: too many mapping entries");
    }
    return PutRecord(kPages[static_cast<std::size_t>(page)], values, srdoMapping, record);
}

SignedRecord SignRecord(int page, std::span<const std::int64_t> values) {
    SignedRecord signedRecord;
    signedRecord.recordLength = BuildSignatureRecord(page, values, signedRecord.record);
    signedRecord.signature = ComputeCrc16(signedRecord.Record());
    return signedRecord;
}

SignedRecord SignRecord(int page, std::span<const std::int64_t> values,
                        std::span<const std::uint32_t> srdoMapping) {
    SignedRecord signedRecord;
    signedRecord.recordLength =
        BuildSignatureRecord(page, values, srdoMapping, signedRecord.record);
    signedRecord.signature = ComputeCrc16(signedRecord.Record());
    return signedRecord;
}

} // namespace tessarel

#include "signature/SignatureRecord.h"

#include "signature/Crc16.h"

#include <stdexcept>

namespace tessarel {
namespace {

// width is 1, 2 or 4; written out, since each pass writes every field.
constexpr void PutLittleEndian(SignatureRecord& record, std::size_t offset, std::size_t width,
                               std::uint32_t value) {
    record[offset] = static_cast<std::uint8_t>(value);
    if (width >= 2) {
        record[offset + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    if (width == 4) {
        record[offset + 2] = static_cast<std::uint8_t>(value >> 16);
        record[offset + 3] = static_cast<std::uint8_t>(value >> 24);
    }
}

// The number of mapped objects and, for each, its sub-index and the 32-bit entry.
constexpr void PutSrdoMapping(SignatureRecord& record, std::size_t at,
                              std::span<const std::uint32_t> mapping) {
    record[at++] = static_cast<std::uint8_t>(mapping.size());
    for (std::size_t i = 0; i < mapping.size(); ++i) {
        record[at++] = static_cast<std::uint8_t>(i + 1);
        PutLittleEndian(record, at, 4, mapping[i]);
        at += 4;
    }
}

constexpr void RequireOneValuePerField(const PageRules& page,
                                       std::span<const std::int64_t> values) {
    if (values.size() != page.fields.size()) {
        throw std::invalid_argument("BuildSignatureRecord: wrong number of field values");
    }
}

constexpr void PutFields(const PageRules& page, std::span<const std::int64_t> values,
                         SignatureRecord& record) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        PutLittleEndian(record, page.fields[i].recordOffset, page.fields[i].recordWidth,
                        static_cast<std::uint32_t>(values[i]));
    }
}

constexpr std::size_t PutRecord(const PageRules& page, std::span<const std::int64_t> values,
                                std::span<const std::uint32_t> mapping, SignatureRecord& record) {
    RequireOneValuePerField(page, values);
    PutFields(page, values, record);
    for (const RecordConstant& constant : page.constants) {
        record[constant.offset] = constant.value;
    }
    if (page.mappingObject != 0) {
        PutSrdoMapping(record, page.parameterBytes, mapping);
    }
    return page.RecordLength(mapping.size());
}

// Each page's record with its constants and fixed mapping in place and every field
// 0, so that a pass over the fixed mapping copies it and writes only the fields.
constexpr std::array<SignatureRecord, kPageCount> MakeRecordTemplates() {
    std::array<SignatureRecord, kPageCount> templates{};
    const std::array<std::int64_t, kMaxFieldsPerPage> zeros{};
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const PageRules& page = kPages[i];
        PutRecord(page, std::span(zeros).first(page.fields.size()), page.fixedMapping,
                  templates[i]);
    }
    return templates;
}

constexpr std::array<SignatureRecord, kPageCount> kRecordTemplates = MakeRecordTemplates();

} // namespace

std::size_t BuildSignatureRecord(int page, std::span<const std::int64_t> values,
                                 SignatureRecord& record) {
    if (page < 0 || page >= kPageCount) {
        return 0;
    }
    const PageRules& rules = kPages[static_cast<std::size_t>(page)];
    RequireOneValuePerField(rules, values);
    record = kRecordTemplates[static_cast<std::size_t>(page)];
    PutFields(rules, values, record);
    return rules.RecordLength(rules.fixedMapping.size());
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
    SignRecord(page, values, signedRecord);
    return signedRecord;
}

void SignRecord(int page, std::span<const std::int64_t> values, SignedRecord& signedRecord) {
    signedRecord.recordLength = BuildSignatureRecord(page, values, signedRecord.record);
    signedRecord.signature = ComputeCrc16(signedRecord.Record());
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

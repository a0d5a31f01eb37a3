#pragma once

#include "signature/CompiledPage.h"
#include "signature/Crc16.h"
#include "signature/FieldRules.h"
#include "signature/SignatureRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <utility>

namespace tessarel::page_record {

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
inline constexpr std::array<SignatureRecord, kPageCount> kRecordTemplates = [] {
    std::array<SignatureRecord, kPageCount> templates{};
    const std::array<std::int64_t, kMaxFieldsPerPage> zeros{};
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const PageRules& page = kPages[i];
        PutRecord(page, std::span(zeros).first(page.fields.size()), page.fixedMapping,
                  templates[i]);
    }
    return templates;
}();

// What each page's fixed mapping, the part of its record after the parameters, does
// to the CRC: a pass signs the parameters and looks the rest up.
inline constexpr std::array<Crc16Suffix, kPageCount> kFixedMappingCrc =
    []<std::size_t... Page>(std::index_sequence<Page...>) {
    return std::array{
        Crc16Suffix(std::span(kRecordTemplates[Page])
                        .subspan(kPages[Page].parameterBytes,
                                 kPages[Page].RecordLength(kPages[Page].fixedMapping.size()) -
                                     kPages[Page].parameterBytes))...};
}
(std::make_index_sequence<kPageCount>{});

template <int Page> using PageValues = std::span<const std::int64_t, kFieldCount<Page>>;

// The fields into a record that holds the page's template.
template <int Page> constexpr void PutPageFields(PageValues<Page> values, SignatureRecord& record) {
    ForEachIndex<kFieldCount<Page>>([&](auto field) {
        constexpr const FieldRule& rule = kPageRules<Page>.fields[decltype(field)::value];
        PutLittleEndian(record, rule.recordOffset, rule.recordWidth,
                        static_cast<std::uint32_t>(values[decltype(field)::value]));
    });
}

// BuildSignatureRecord for one page over its fixed mapping.
template <int Page>
constexpr std::size_t BuildPage(PageValues<Page> values, SignatureRecord& record) {
    record = kRecordTemplates[Page];
    PutPageFields<Page>(values, record);
    return kPageRules<Page>.RecordLength(kPageRules<Page>.fixedMapping.size());
}

// The length and signature of a record that BuildPage or PutPageFields has written.
template <int Page> constexpr void SignBuiltPage(SignedRecord& signedRecord) {
    constexpr const PageRules& page = kPageRules<Page>;
    signedRecord.recordLength = page.RecordLength(page.fixedMapping.size());
    const std::uint16_t overParameters =
        ComputeCrc16(std::span(signedRecord.record).template first<page.parameterBytes>());
    if constexpr (page.fixedMapping.empty()) {
        signedRecord.signature = overParameters;
    } else {
        signedRecord.signature = kFixedMappingCrc[Page].After(overParameters);
    }
}

} // namespace tessarel::page_record
